#pragma once
// Two developer tools of development builds, each in a scene of its own that no screen of the
// game opens (the debug panel's "Card Viewers" does):
//
// CardAnimViewer ("Scenes/CardAnimViewer") shows one card widget, lists every animation of the
// card skeleton, plays any of them on the card's animation layers as a battle would, lets the
// card follow the animation bone, and logs a report of the events keyed in every animation.
//
// CardImageMaskPreviewer ("Scenes/CardImageMaskPreviewer") steps through the card catalogue and
// shows each card's art in a set of mask images.
//
// Both draw their buttons with the engine's immediate-mode GUI. The viewer's animation list is
// a scroll view of its scene at the right edge, with a search field that narrows the list
// (`mSearchString`) and a slider for the layers' opacity (`mAlpha`). Main thread only.
#include <string>
#include <vector>

#include "battle/anim/CardAnimation.h"
#include "cards/CardData.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "ui/animation/SpineTools.h"

namespace Zeph {

class CardAnimViewer final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* SCENE = "Scenes/CardAnimViewer";
    static constexpr const char* REQUESTER = "cardViewer";

    struct CancelButtonData {
        std::string buttonName;
        int ali = -1, ali2 = -1;   // the layers' ids; -1 for none
    };

    std::string cardPrefab;        // the card widget's template
    std::string cardSpinePrefab;   // authored, not read
    Engine::Ref<Engine::RectTransform> cardRoot;
    Engine::SkeletonAnimation* mSkelAnim = nullptr;
    std::vector<std::string> mAnimNames;
    Engine::Ref<Engine::SceneObject> mCardGO;
    std::vector<AnimLayerInfo> mAnimLayers;
    Engine::Transform* mAnimBone = nullptr;
    Engine::Ref<Engine::Transform> mDraggableContent;
    CardAttackAnimData mCAAD;
    Engine::Vector3 mAdditionalOffset;
    Engine::Vector2 mScrollPosition;
    std::vector<CancelButtonData> mCancelButtons;
    std::string mSearchString;
    float mAlpha = 1.0f;
    // The scene's list controls: the scroll view at the right edge, the parent of its rows, the
    // row template (a button with a text child), the search field and the opacity slider.
    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    Engine::Ref<Engine::RectTransform> listContent;
    std::string rowPrefab;
    Engine::Ref<Engine::UI::InputField> searchField;
    Engine::Ref<Engine::UI::Slider> alphaSlider;

    void SetSearchString(const std::string& text);   // the list again, narrowed
    void SetAlpha(float alpha);
    std::vector<std::string> RowNames() const;        // the rows the list shows, in order

    void PlayAnim(const std::string& animName);
    void StopAll();
    std::string EventReport() const;   // what "Event Report" logs
    // The names the list offers: none beginning "Behind", those holding the search text ignoring case.
    std::vector<std::string> ListedNames() const;

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    int PlayOnLayer(const std::string& animName, bool loop);   // the layer's id, or -1
    void PlaceList();
    void BuildList();
    std::vector<Engine::Subscription> m_controls;
    std::vector<Engine::Subscription> m_rowPresses;
    AnimLayerInfo* Layer(int id);
    Engine::Routine ReleaseAfter(int layerId, float seconds);
};

class CardImageMaskPreviewer final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* SCENE = "Scenes/CardImageMaskPreviewer";
    static constexpr float kCatalogueTimeout = 30.0f;   // real seconds the catalogue may take to load

    std::vector<Engine::Ref<Engine::UI::Image>> maskSprites;
    Engine::Ref<Engine::UI::Text> cardLabel;
    int index = -1;
    std::vector<CardDataPtr> cardData;

    // The next card whose identifier holds no "-" (fused levels are skipped), its art into every
    // mask; nothing when no card qualifies.
    void ShowNextCard();

protected:
    void Start() override;
    void OnGUI() override;

private:
    Engine::Routine LoadCatalogue();
};

// The two scenes, with the current runtime; the debug panel's "Card Viewers" opens them.
void RegisterCardViewerScenes();

}  // namespace Zeph
