/*
 * Floats an actions button beside a tile of the current selection. A selection change hides it and
 * starts a delay, after which showForSelection asks MultiSelectModel for the tile to follow. From
 * then on moves of the tile or its parent place the button again, and a second timer hides it once
 * the tile no longer shows.
 */
#include "ui/builder/MultiSelectToolbar.h"

#include "core/HarvexManager.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/builder/ChordHolderPad.h"
#include "ui/builder/MatrixPanel.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

MultiSelectToolbar::MultiSelectToolbar (HarvexManager& managerToUse)
    : HarvexButton ("")
    , manager (managerToUse)
{
    setButtonText ("Actions");
    setSize (width, height);
    delay.onTick = [this] { showForSelection(); };
    check.onTick = [this] { checkFollowedTile(); };
    MultiSelectModel::of (manager).setToolbarHost (this);
}

MultiSelectToolbar::~MultiSelectToolbar()
{
    delay.stopTimer();
    check.stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);

    auto& model = MultiSelectModel::of (manager);
    // Another toolbar may have registered since, and its registration must stay.
    if (model.getToolbarHost() == this)
        model.setToolbarHost (nullptr);
}

ChordItem* MultiSelectToolbar::getFollowedTile() const
{
    return followedTile.getComponent();
}

void MultiSelectToolbar::hide()
{
    // The fade comes before setVisible, because JUCE fades a snapshot of the component, which has
    // to be on screen when it is taken.
    if (isShowing())
        juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutMs);

    setVisible (false);
}

// Each change restarts the wait, so a burst such as a lasso drag brings the toolbar up once, after
// the last change.
void MultiSelectToolbar::selectionChanged (int delayMs)
{
    hide();
    delay.startTimer (delayMs);
}

void MultiSelectToolbar::showForSelection()
{
    delay.stopTimer();

    if (manager.getState().displayState.isEditingChord.get())
        return;

    if (auto* tile = dynamic_cast<ChordItem*> (MultiSelectModel::of (manager).getToolbarTile()))
    {
        followTile (tile);
        juce::Desktop::getInstance().getAnimator().fadeIn (this, fadeInMs);
        return;
    }

    hide();
}

void MultiSelectToolbar::followTile (ChordItem* tile)
{
    // The old watches are dropped first, so the previous tile can no longer move the toolbar.
    tileMoves = {};
    parentMoves = {};
    followedParent = nullptr;
    followedTile = tile;

    if (tile == nullptr)
        return;

    check.startTimer (checkMs);
    setVisible (tile->isVisible());
    toFront (false);
    tileMoves = subscribeMoves (*tile, this);

    if (auto* parent = tile->getParentComponent())
    {
        followedParent = parent;
        // A component reports moves only relative to its parent, so scrolling the parent would go
        // unnoticed without this second watch.
        parentMoves = subscribeMoves (*parent, this);
    }

    place();
}

juce::Rectangle<int> MultiSelectToolbar::placeFor (juce::Point<int> p, int cx, int cw) noexcept
{
    // Keeps x between 2 pixels inside the container's left edge and 26 before its right. With cx =
    // 100 and cw = 200, p.x of 50 gives 102, 150 gives 151 and 290 gives 274.
    const auto x = p.x + 1 < cx + 2 ? cx + 2 : juce::jmin (cx + cw - 26, p.x + 1);
    return {x, p.y - 8, width, height};
}

void MultiSelectToolbar::place()
{
    auto* tile = followedTile.getComponent();
    auto* view = getParentComponent();

    if (tile == nullptr || view == nullptr)
        return;

    juce::Component* container = tile->findParentComponentOfClass<BaseChordItemsComponent>();
    if (container == nullptr)
        container = tile->findParentComponentOfClass<ChordHolderList>();
    if (container == nullptr)
        container = tile->findParentComponentOfClass<ChordHolderPad>();
    if (container == nullptr)
        return;

    // Both in the main view's own coordinates, whatever scale the editor shows it at.
    const auto p = view->getLocalPoint (tile, juce::Point<int>());
    const auto list = view->getLocalArea (container, container->getLocalBounds());
    setBounds (placeFor (p, list.getX(), list.getWidth()));
}

void MultiSelectToolbar::componentMovedOrResized (juce::Component&, bool, bool)
{
    place();
}

// Polled, since hiding a parent sends no move event; isShowing takes the parents into account.
void MultiSelectToolbar::checkFollowedTile()
{
    if (auto* tile = followedTile.getComponent(); tile != nullptr && ! tile->isShowing())
    {
        setVisible (false);
        check.stopTimer();
    }
}

void MultiSelectToolbar::clicked()
{
    // The menu comes from the first selected tile at click time, not from followedTile.
    const auto& tiles = MultiSelectModel::of (manager).getSelectedChordItems();

    if (! tiles.empty())
        if (auto* first = dynamic_cast<ChordItem*> (tiles.front()))
            first->showContextMenu();
}

void MultiSelectToolbar::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = juce::jmin (getHeight(), 10);
    const auto glyph = juce::String::charToString ((juce::juce_wchar) 0xf141);
    g.setFont (getIconFontRegular (16.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1F));
    // The dark copy goes first, one pixel right and down, as a shadow under the glyph.
    g.drawText (glyph, juce::Rectangle<int> (3, 1, w - 3, h - 1), juce::Justification::centredLeft, false);
    g.setColour (juce::Colours::white.withAlpha (isMouseOver && ! isButtonDown ? 0.85f : 0.55f));
    g.drawText (glyph, juce::Rectangle<int> (2, 0, w - 2, h), juce::Justification::centredLeft, false);
}

} // namespace harvex
