/*
 * Keeps one combo box in step with two properties, the chosen sound's id and whether sound output
 * is on. A pick is written to the state, and propertyChanged turns later changes of either
 * property back into a selection.
 */
#include "ui/menus/SoundSelectItem.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

SoundSelectItem::SoundSelectItem (HarvexManager* m)
    : OptionSetting (m, m->getSchema().playbackSound, m->getState().audioState.playbackSoundId)
{
    auto& audio = manager->getState().audioState;
    auto& combo = selector.display.comboBox;

    // The grouped menu carries the same ids as the flat items.
    *combo.getRootMenu() = manager->getSchema().playbackSound.menu;

    // With the output off the row starts on the OFF entry, although playbackSoundId still names a
    // sound.
    const auto position =
        audio.isSoundOutputOn.get()
            ? settingrow::initialPosition (choices.values, audio.playbackSoundId.get(), choices.setting->getDefault())
            : settingrow::positionOf (choices.values, soundOffId);
    settingrow::selectPosition (selector, position);

    combo.onChange = [this] { soundChosen(); };
    outputWatch = manager->getState().subscribe (this, audio.isSoundOutputOn);
}

void SoundSelectItem::soundChosen()
{
    // Item ids start at 1 and positions at 0, so id 1 is position 0; no selection gives id 0,
    // hence -1, and is ignored.
    const auto position = selector.getSelectedId() - 1;

    if (position < 0 || position >= (int) choices.values.size())
        return;

    auto& audio = manager->getState().audioState;
    const auto id = choices.values[(size_t) position];

    if (id == soundOffId)
    {
        manager->getSoundManager().setLoadProgress (-1.0);
        audio.isSoundOutputOn.setValue (false, audio.isSoundOutputOn.getUndoManager());
        return;
    }

    // The id is written first, so whatever reacts to the output going on already finds the new
    // sound.
    audio.playbackSoundId.setValue (id, audio.playbackSoundId.getUndoManager());
    audio.isSoundOutputOn.setValue (true, audio.isSoundOutputOn.getUndoManager());
}

void SoundSelectItem::selectSound (int soundId)
{
    // An id that is not among the choices leaves the current selection alone.
    const auto position = settingrow::positionOf (choices.values, soundId);

    if (position >= 0)
        settingrow::selectPosition (selector, position);
}

void SoundSelectItem::propertyChanged (const juce::Identifier& changed)
{
    auto& audio = manager->getState().audioState;

    if (changed == audio.playbackSoundId.getPropertyID())
        selectSound (audio.playbackSoundId.get());
    else if (changed == audio.isSoundOutputOn.getPropertyID())
        selectSound (audio.isSoundOutputOn.get() ? audio.playbackSoundId.get() : soundOffId);
}

} // namespace harvex
