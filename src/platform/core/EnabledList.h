#pragma once

#include <cstddef>
#include <vector>

namespace qm {

/// A component's place in an EnabledList. A copy has none: a cloned
/// component joins its list when it is enabled itself.
struct EnabledSlot {
    std::ptrdiff_t index = -1;
    EnabledSlot() = default;
    EnabledSlot(const EnabledSlot&) {}
    EnabledSlot& operator=(const EnabledSlot&) { return *this; }
};

/// The enabled components of one kind, in the order they were enabled, for
/// a module that visits them every frame (drawing) instead of searching the
/// scene. Adding and removing cost O(1): a removed entry leaves a hole that
/// ForEach skips, and the holes are closed once they are half the list, so
/// the visit costs what is enabled, never what the scene holds.
/// Not to be changed while ForEach runs.
template <class T>
class EnabledList {
public:
    /// Appends `item`, which keeps its place in `slot`.
    void Add(T& item, EnabledSlot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<std::ptrdiff_t>(entries_.size());
        entries_.push_back({&item, &slot});
    }
    /// Takes out the item whose place is `slot`; nothing if it has none.
    void Remove(EnabledSlot& slot) {
        if (slot.index < 0) return;
        entries_[static_cast<std::size_t>(slot.index)] = {};
        slot.index = -1;
        if (++holes_ * 2 > entries_.size()) Close();
    }
    /// Calls `visit(T&)` for every item, in the order they were added.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& entry : entries_) {
            if (entry.item) visit(*entry.item);
        }
    }
    std::size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        T* item = nullptr;
        EnabledSlot* slot = nullptr;
    };
    void Close() {
        std::size_t kept = 0;
        for (const Entry& entry : entries_) {
            if (!entry.item) continue;
            entry.slot->index = static_cast<std::ptrdiff_t>(kept);
            entries_[kept++] = entry;
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

}  // namespace qm
