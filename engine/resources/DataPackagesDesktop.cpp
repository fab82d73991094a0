// The desktop's data is installed whole: every scene's files are always here.
#include "engine/resources/DataPackages.h"

namespace quorvel {

namespace {
class InstalledData final : public DataPackages {
public:
    bool ready(const std::string&) override { return true; }
    unsigned arrivals() const override { return 0; }
};
}  // namespace

std::unique_ptr<DataPackages> makeDataPackages() {
    return std::make_unique<InstalledData>();
}

}  // namespace quorvel
