#pragma once
// Prepares, on a worker, the pictures of scenes the game will open soon, into the picture
// cache on disk, so that on a machine's first run those scenes load without rasterising. It
// holds no pixels: each picture is made, written and let go. The worker runs at a lower
// priority than the frame and stops at the next picture when this goes.

#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace quorvel {

class Resources;
class SceneLoader;

class PictureWarmup {
public:
    PictureWarmup(const SceneLoader& loader, Resources& resources, std::vector<std::string> scenes,
                  std::vector<std::string> pictures = {});
    ~PictureWarmup();
    PictureWarmup(const PictureWarmup&) = delete;
    PictureWarmup& operator=(const PictureWarmup&) = delete;

    bool done() const;
    // Waits for the worker (tests); how many copies it made.
    size_t wait();

private:
    size_t run(const SceneLoader& loader, Resources& resources,
               const std::vector<std::string>& scenes, const std::vector<std::string>& pictures);

    std::atomic<bool> stop_{false};
    std::future<size_t> worker_;
    size_t made_ = 0;
};

}  // namespace quorvel
