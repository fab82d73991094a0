#pragma once
// A named set of attachments, keyed by (slot index, attachment name). Attachments are shared:
// copying entries between skins copies pointers, not pictures.

#include "engine/skeleton/RegionAttachment.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Adds or replaces the entry.
    void setAttachment(int slotIndex, const std::string& name, AttachmentPtr attachment);
    // No-op when there is no such entry.
    void removeAttachment(int slotIndex, std::string_view name);
    // nullptr when there is no such entry.
    AttachmentPtr getAttachment(int slotIndex, std::string_view name) const;
    void clear() { entries_.clear(); }
    // Adds (or replaces with) every entry of `other`.
    void copyEntries(const Skin& other);

    struct Entry {
        int slotIndex;
        std::string name;
        AttachmentPtr attachment;
    };
    // By slot index, then name.
    std::vector<Entry> entries() const;
    size_t size() const { return entries_.size(); }

private:
    struct Key {
        int slot;
        std::string name;
    };
    struct KeyView {
        int slot;
        std::string_view name;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.slot != b.slot) return a.slot < b.slot;
            return std::string_view(a.name) < std::string_view(b.name);
        }
    };

    std::string name_;
    std::map<Key, AttachmentPtr, Less> entries_;
};

}  // namespace quorvel
