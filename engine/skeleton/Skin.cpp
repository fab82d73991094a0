/*
 * Keeps a skin's attachments in one ordered map. Lookups build a KeyView, which the transparent
 * comparator matches against stored keys without allocating a string; an owning Key is made only
 * when a new entry goes in.
 */
#include "engine/skeleton/Skin.h"

namespace quorvel {

void Skin::setAttachment(int slotIndex, const std::string& name, AttachmentPtr attachment) {
    auto it = entries_.find(KeyView{slotIndex, name});
    if (it != entries_.end())
        it->second = std::move(attachment);
    else
        entries_.emplace(Key{slotIndex, name}, std::move(attachment));
}

void Skin::removeAttachment(int slotIndex, std::string_view name) {
    auto it = entries_.find(KeyView{slotIndex, name});
    if (it != entries_.end()) entries_.erase(it);
}

AttachmentPtr Skin::getAttachment(int slotIndex, std::string_view name) const {
    auto it = entries_.find(KeyView{slotIndex, name});
    return it == entries_.end() ? nullptr : it->second;
}

void Skin::copyEntries(const Skin& other) {
    // A skin already holds its own entries, so copying onto itself is skipped.
    if (&other == this) return;
    for (const auto& [key, attachment] : other.entries_)
        setAttachment(key.slot, key.name, attachment);
}

std::vector<Skin::Entry> Skin::entries() const {
    std::vector<Entry> out;
    out.reserve(entries_.size());
    // The map's order gives the promised sort by slot, then name.
    for (const auto& [key, attachment] : entries_)
        out.push_back({key.slot, key.name, attachment});
    return out;
}

}  // namespace quorvel
