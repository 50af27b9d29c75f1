/*
 * Handles the groups of slots, the slot list across several chosen tabs, and the selected tab.
 * Group edits run in an undo transaction, while the lookups walk the tabs under tabsLock and read
 * a slot's chord and settings together. The chosen tabs are published as a bit mask in an atomic,
 * which the multi-tab methods read in place of the settings, so publishMultiTabs must run after a
 * change to those. Selection changes made here end in announceSelectedTab, which picks the way to
 * send the message by thread.
 */
#include "core/state/SharedTexts.h"
#include "core/state/ThreadRole.h"
#include "progression/ProgressionModel.h"

namespace harvex
{

namespace
{
    bool holdsChord (const ProgressionModel::SlotPtr& slot)
    {
        return slot != nullptr && ! slot->isEmpty();
    }
} // namespace

//==============================================================================
void ProgressionModel::assignSlotToGroup (bool isNewGroup, int sourceGroup, int groupId, const SlotPtr& slot)
{
    // A new group starts from the settings of the group the slot left, an existing one gives the
    // slot its leader's; group 1 always means the global settings.
    const auto settingsGroup = isNewGroup ? sourceGroup : groupId;

    // A slot that leaves group 2 for the unused group 5 takes the settings of group 2's first
    // slot; if it joins group 3, which is in use, it takes those of group 3's first slot.
    if (settingsGroup == 1)
        applyGlobalPerformanceSettings (slot, groupId);
    else
        copyPerformanceSettings (getFirstSlotOfGroup (settingsGroup), slot, groupId);
}

void ProgressionModel::setSlotGroupId (int slotIdx, int tabIdx, int groupId)
{
    // Must be found out before the slot is assigned, since the group counts as used afterwards.
    const auto isNewGroup = groupId != 1 && getUsedGroupIds().count (groupId) == 0;
    const auto slot = getSlot (slotIdx, tabIdx);

    if (slot == nullptr)
        return;

    const auto sourceGroup = slot->getGroupId();
    undoManager.beginNewTransaction();

    if (holdsChord (slot))
        assignSlotToGroup (isNewGroup, sourceGroup, groupId, slot);

    performMarker();
}

void ProgressionModel::setGroupIdOnSlots (const std::vector<SlotPtr>& slots, int groupId)
{
    undoManager.beginNewTransaction();
    // Asked once for all slots: after the first assignment the group would count as used, and the
    // later slots would be treated differently from the first.
    const auto isNewGroup = groupId != 1 && getUsedGroupIds().count (groupId) == 0;

    for (const auto& slot : slots)
        if (holdsChord (slot))
            assignSlotToGroup (isNewGroup, 1, groupId, slot);

    performMarker();
}

void ProgressionModel::setSlotGroupPlaybackBehaviour (int slotIdx, int tabIdx, int value)
{
    const auto slot = getSlot (slotIdx, tabIdx);

    if (slot == nullptr)
        return;

    undoManager.beginNewTransaction();

    if (holdsChord (slot))
        setSlotProperty (slot, slotIds::groupPlaybackBehaviour, value);

    performMarker();
}

bool ProgressionModel::setGroupPlaybackBehaviourOnSlots (const std::vector<SlotPtr>& slots, int value)
{
    undoManager.beginNewTransaction();

    for (const auto& slot : slots)
        if (holdsChord (slot))
            setSlotProperty (slot, slotIds::groupPlaybackBehaviour, value);

    return performMarker();
}

//==============================================================================
ProgressionModel::SlotPtr ProgressionModel::getSlotOfSelectedTab (int slotIdx) const
{
    return getSlot (slotIdx, selectedTabNum.load());
}

int ProgressionModel::getLastFilledSlotIdx() const
{
    return getLastFilledSlotIdx (selectedTabNum.load());
}

// The first slot in tab and slot order acts as the group's leader. Group 1 has none, and a group
// without a filled slot gives null as well.
ProgressionModel::SlotPtr ProgressionModel::getFirstSlotOfGroup (int groupId) const
{
    if (groupId == 1)
        return nullptr;

    const juce::ScopedLock sl (tabsLock);

    // One read() supplies both chord and group, so the test does not mix two states of a slot that
    // changes meanwhile.
    for (const auto& tab : tabs)
        for (const auto& slot : tab->slots)
            if (const auto content = slot->read(); content->chord != nullptr && content->settings.groupId == groupId)
                return slot;

    return nullptr;
}

// Runs do not cross tabs, so slot 0 is a start even when empty; any other empty slot is not. With
// groups 2, 2, 3, 3 in the first four slots, the starts are 0 and 2.
bool ProgressionModel::isGroupRunStart (const SlotPtr& slot) const
{
    if (slot == nullptr)
        return false;

    if (slot->slotIdx == 0)
        return true;

    const auto content = slot->read();

    if (content->chord == nullptr)
        return false;

    const auto previous = getSlot (slot->slotIdx - 1, slot->tabIdx.load());

    if (previous == nullptr)
        return true;

    const auto before = previous->read();
    return before->chord == nullptr || before->settings.groupId != content->settings.groupId;
}

void ProgressionModel::getGroupRun (const SlotPtr& slot, GroupRun& run) const
{
    run.clear();

    if (! holdsChord (slot))
        return;

    const auto groupId = slot->getGroupId();
    const auto tabIdx = slot->tabIdx.load();

    // One lock for the walk, so that the run comes from one tab list.
    const juce::ScopedLock sl (tabsLock);
    // Walks back to the start first and then forward, so any slot of a run gives the same list:
    // with groups 1, 2, 2, 2, 1, slot 3 leads back to 1 and the run is 1 to 3.
    auto start = slot;

    while (! isGroupRunStart (start))
        if ((start = getSlot (start->slotIdx - 1, tabIdx)) == nullptr)
            return;

    run.add (start);

    for (auto index = start->slotIdx + 1; index < slotsPerTab; ++index)
    {
        auto next = getSlot (index, tabIdx);

        if (next == nullptr)
            break;

        const auto content = next->read();

        if (content->chord == nullptr || content->settings.groupId != groupId)
            break;

        run.add (std::move (next));
    }
}

// Bit i of the mask stands for tab i. The slots follow in tab order, and getBindingIndexOfSlot
// counts in that same order.
void ProgressionModel::getMultiTabSlots (bool filledOnly, MultiTabSlotList& list) const
{
    list.clear();
    const auto listed = publishedMultiTabs.load();

    if (listed == 0)
        return;

    const juce::ScopedLock sl (tabsLock);

    for (const auto& tab : tabs)
        if ((listed >> tab->tabIdx.load()) & 1u)
            for (const auto& slot : tab->slots)
                if (! filledOnly || ! slot->isEmpty())
                    list.add (slot);
}

// Gives the slot's place in the list that getMultiTabSlots builds, so both must walk and filter
// alike. With tabs 1 and 3 chosen and empty slots included, slot 2 of tab 3 is at 8 + 2 = 10. With
// no tabs chosen, the slot index is the answer.
int ProgressionModel::getBindingIndexOfSlot (int slotIdx, int tabIdx) const
{
    if (tabIdx == -1)
        tabIdx = selectedTabNum.load();

    const auto listed = publishedMultiTabs.load();

    if (listed == 0)
        return slotIdx;

    const auto filledOnly = publishedShrinkBindings.load();
    int position = 0;
    const juce::ScopedLock sl (tabsLock);

    for (const auto& tab : tabs)
    {
        if (((listed >> tab->tabIdx.load()) & 1u) == 0)
            continue;

        for (const auto& slot : tab->slots)
        {
            if (filledOnly && slot->isEmpty())
                continue;

            if (slot->slotIdx == slotIdx && slot->tabIdx.load() == tabIdx)
                return position;

            ++position;
        }
    }

    // A slot that is not in the list, such as an empty one when only filled slots count, gives the
    // list's length.
    return position;
}

// Returns the next chosen tab that is not empty, without selecting it, or -1 to stop. With 1, 3
// and 5 chosen, 3 selected and 5 empty, looping leads to 1 if that has content; without looping, 5
// is selected and -1 returned.
int ProgressionModel::getNextMultiTab()
{
    const auto listed = publishedMultiTabs.load();

    if (listed == 0)
        return -1;

    std::array<int, maxTabs> list{};
    int n = 0;

    for (int i = 0; i < maxTabs; ++i)
        if ((listed >> i) & 1u)
            list[static_cast<size_t> (n++)] = i;

    const auto selected = selectedTabNum.load();
    int p = 0;

    // A selected tab that is not among the chosen ones leaves p at n, past the end of the list.
    while (p < n && list[static_cast<size_t> (p)] != selected)
        ++p;

    const auto looping = isLooping.load();

    if (p < n)
    {
        if (p == n - 1)
        {
            if (! looping)
                return -1;

            p = 0;
        }
        else
        {
            ++p;
        }
    }

    // The search may start over just once, so it ends even when every chosen tab is empty.
    for (auto wrapped = false;;)
    {
        while (p < n && isTabEmpty (list[static_cast<size_t> (p)]))
            ++p;

        if (p < n || ! looping || wrapped)
            break;

        wrapped = true;
        p = 0;
    }

    if (p < n)
        return list[static_cast<size_t> (p)];

    selectedTabNum.exchange (list[static_cast<size_t> (n - 1)]);
    announceSelectedTab();
    return -1;
}

void ProgressionModel::selectTab (int tabIdx)
{
    // The audio thread builds no log lines: off the message thread an index is checked quietly.
    const auto valid = isMessageThread()
                           ? validAccessTabIdx (tabIdx)
                           : tabIdx >= 0 && tabIdx < maxTabs && tabIdx < getNumTabs();

    // Selecting the current tab again sends no message.
    if (! valid || tabIdx == selectedTabNum.load())
        return;

    selectedTabNum.exchange (tabIdx);
    announceSelectedTab();
}

void ProgressionModel::selectTabOfMappedKey (int key)
{
    const auto* slots = mappedKeySlots.load();
    if (slots == nullptr || ! isMultiTabMode())
        return;

    const auto n = slots->getSlotIndexForKey (key);
    MultiTabSlotList list;
    getMultiTabSlots (publishedShrinkBindings.load(), list);

    // The key's index counts through the slots of all chosen tabs: with tabs 0 and 2 and all slots
    // listed, 11 is slot 3 of tab 2. The sign is tested before the cast, which would turn a
    // negative index into a huge one.
    if (n >= 0 && (size_t) n < list.size() && list[(size_t) n] != nullptr)
        selectTab (list[(size_t) n]->tabIdx.load());
}

int ProgressionModel::getFirstMultiTab() const noexcept
{
    const auto listed = publishedMultiTabs.load();
    for (int i = 0; i < maxTabs; ++i)
        if ((listed >> i) & 1u)
            return i;

    return -1;
}

// Takes the index unchecked and announces it even if unchanged, so the caller must pass an
// existing tab.
void ProgressionModel::setSelectedTabNum (int tabIdx)
{
    selectedTabNum.exchange (tabIdx);
    announceSelectedTab();
}

bool ProgressionModel::isPlayableTab (int tabIdx) const
{
    // The range tests come first, so an index outside the list never reaches the later calls.
    return tabIdx >= 0 && tabIdx < getNumTabs() && validAccessTabIdx (tabIdx) && ! isTabEmpty (tabIdx);
}

//==============================================================================
void ProgressionModel::publishMultiTabs()
{
    juce::uint32 listed = 0;

    for (const auto tabIdx : getMultiTabs())
        if (tabIdx >= 0 && tabIdx < maxTabs)
            listed |= 1u << tabIdx;

    publishedMultiTabs = listed;
    publishedShrinkBindings = state.triggerState.multiTabsShrinkBindings.get();
}

void ProgressionModel::announceSelectedTab()
{
    // Posting an action message allocates, so the audio thread leaves it to the message thread.
    if (isMessageThread())
        sendActionMessage (texts::selectedTabNum());
    else
        selectionAnnouncer.triggerAsyncUpdate();
}

// Runs on the message thread. Several triggers before it runs lead to a single call.
void ProgressionModel::SelectionAnnouncer::handleAsyncUpdate()
{
    model.sendActionMessage (texts::selectedTabNum());
}

} // namespace harvex
