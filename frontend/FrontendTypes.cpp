/*
 * Ties the string names of the frontend components, their fields and their methods to C++ member
 * pointers, so that they can be reached by name through the registry. None of the components is
 * created or run here; besides the registrations, Localization is handed the parental gate's text
 * check. The three scene managers name BaseManagerScript as their base and take order 0, while the
 * exit, settings and store popups and the gate take 50. That gap protects the managers' isPause
 * flag, which a closing popup lifts in the middle of a frame.
 */
#include "frontend/FrontendTypes.h"

#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "frontend/AlbumScript.h"
#include "frontend/MenuButtonScript.h"
#include "frontend/MenuScript.h"
#include "frontend/ParentalGate.h"
#include "frontend/PopupExitScript.h"
#include "frontend/PopupPopScript.h"
#include "frontend/PopupSetScript.h"
#include "frontend/PopupStoreExitScript.h"
#include "frontend/SoundSettingScript.h"
#include "frontend/Splash.h"
#include "frontend/TitleManagerScript.h"

namespace quorvel {

// The compiler checks the member pointers but not the quoted names beside them: a renamed member
// breaks the build here, while a changed string still compiles and is simply a different name to
// look up.
void registerFrontendTypes(Registry& r) {
    // The check returns nothing for tables other than "Quorvel". There it refuses all of a
    // locale's gate texts together when the question lacks a single {0} and {1}, or when two
    // numbers share a word: if 6 and 7 read alike, 4 + 6 and 4 + 7 would be the same question with
    // answers 10 and 11.
    Localization::instance().setCheck("parental gate", &ParentalGate::checkTexts);
    r.type<Splash>("Splash")
        .field("SplashImage", &Splash::SplashImage)
        .field("SplashAudio", &Splash::SplashAudio)
        .field("cam", &Splash::cam)
        .field("warmScenes", &Splash::warmScenes)
        .method("OnSplashDone", &Splash::OnSplashDone)
        .method("ExitGame", &Splash::ExitGame);
    r.type<TitleManagerScript>("TitleManagerScript")
        .base<BaseManagerScript>()
        .field("AdScrollView", &TitleManagerScript::AdScrollView)
        .field("PopupExit", &TitleManagerScript::PopupExit)
        .field("ImgTitle", &TitleManagerScript::ImgTitle)
        .method("NextScene", &TitleManagerScript::NextScene)
        .method("openPopupExit", &TitleManagerScript::openPopupExit)
        .method("callbackPopup", &TitleManagerScript::callbackPopup)
        .method("OnAdScroll", &TitleManagerScript::OnAdScroll)
        .method("onAdClick", &TitleManagerScript::onAdClick)
        .method("OpenAlbum", &TitleManagerScript::OpenAlbum)
        .executionOrder(0);
    // Only the scene handles and pageSpacing are registered; the photo list, decoded pictures and
    // swipe state are private and start from their initializers. OnThumb takes the place in the
    // strip, 0 to 6, not the photo's index in the album.
    r.type<AlbumScript>("AlbumScript")
        .base<BaseManagerScript>()
        .field("Strip", &AlbumScript::Strip)
        .field("PageLeft", &AlbumScript::PageLeft)
        .field("PageCenter", &AlbumScript::PageCenter)
        .field("PageRight", &AlbumScript::PageRight)
        .field("EmptyPicture", &AlbumScript::EmptyPicture)
        .field("Dots", &AlbumScript::Dots)
        .field("Thumbs", &AlbumScript::Thumbs)
        .field("BtnPrev", &AlbumScript::BtnPrev)
        .field("BtnNext", &AlbumScript::BtnNext)
        .field("BtnDelete", &AlbumScript::BtnDelete)
        .field("BtnViewer", &AlbumScript::BtnViewer)
        .field("pageSpacing", &AlbumScript::pageSpacing)
        .method("OnNext", &AlbumScript::OnNext)
        .method("OnPrev", &AlbumScript::OnPrev)
        .method("OnDelete", &AlbumScript::OnDelete)
        .method("OnViewer", &AlbumScript::OnViewer)
        .method("OnHome", &AlbumScript::OnHome)
        .method("OnThumb", &AlbumScript::OnThumb)
        .executionOrder(0);
    // A preGameStage set through its field does not last: init() resets it and changeMenu() then
    // takes the stage from GameManager. The order of StageButtons matters, since a button's index
    // there is compared with the stage number. OnBtnLeft and OnBtnRight have empty bodies.
    r.type<MenuScript>("MenuScript")
        .base<BaseManagerScript>()
        .field("PopupExit", &MenuScript::PopupExit)
        .field("PopupSet", &MenuScript::PopupSet)
        .field("pela", &MenuScript::pela)
        .field("StageButtons", &MenuScript::StageButtons)
        .field("preGameStage", &MenuScript::preGameStage)
        .method("selectStage", &MenuScript::selectStage)
        .method("changeMenu", &MenuScript::changeMenu)
        .method("StartGame", &MenuScript::StartGame)
        .method("OnBtnExit", &MenuScript::OnBtnExit)
        .method("onBtnSet", &MenuScript::onBtnSet)
        .method("callbackPopup", &MenuScript::callbackPopup)
        .method("OnBtnLeft", &MenuScript::OnBtnLeft)
        .method("OnBtnRight", &MenuScript::OnBtnRight)
        .executionOrder(0);
    // StageNum has to equal the button's index in MenuScript's StageButtons, or aniEnd() would
    // select a stage that highlights another button. The portraitHair layers are matched to zones
    // by position: front, middle, back.
    r.type<MenuButtonScript>("MenuButtonScript")
        .field("imageBG", &MenuButtonScript::imageBG)
        .field("StageNum", &MenuButtonScript::StageNum)
        .field("portraitHair", &MenuButtonScript::portraitHair)
        .field("hairStyle", &MenuButtonScript::hairStyle)
        .method("open", &MenuButtonScript::open)
        .method("close", &MenuButtonScript::close)
        .method("playAni", &MenuButtonScript::playAni)
        .method("aniEnd", &MenuButtonScript::aniEnd);
    // The popups run after the scene managers that open them: one back-key press that closes
    // a popup is not seen again by its opener in the same frame.
    r.type<PopupExitScript>("PopupExitScript")
        .method("onConfirm", &PopupExitScript::onConfirm)
        .method("onCancel", &PopupExitScript::onCancel)
        .executionOrder(50);
    // While the settings show, MenuScript::Update comes first and ignores the back key because
    // isPause is true; only then does the popup close and callbackPopup() clear the flag. In the
    // reverse order the menu would see the same key press unpaused and open the exit popup.
    r.type<PopupSetScript>("PopupSetScript")
        .method("btnExit", &PopupSetScript::btnExit)
        .executionOrder(50);
    r.type<PopupStoreExitScript>("PopupStoreExitScript")
        .method("onConfirm", &PopupStoreExitScript::onConfirm)
        .method("onCancel", &PopupStoreExitScript::onCancel)
        .executionOrder(50);
    // finish() puts the manager's isPause back within the frame, so the gate needs the late order
    // as well.
    r.type<ParentalGate>("ParentalGate")
        .field("question", &ParentalGate::question)
        .field("answerText", &ParentalGate::answerText)
        .method("pressDigit", &ParentalGate::pressDigit)
        .method("pressClear", &ParentalGate::pressClear)
        .method("pressOk", &ParentalGate::pressOk)
        .method("pressClose", &ParentalGate::pressClose)
        .executionOrder(50);
    r.type<PopupPopScript>("PopupPopScript")
        .field("target", &PopupPopScript::target)
        .field("duration", &PopupPopScript::duration)
        .field("fromScale", &PopupPopScript::fromScale);
    r.type<SoundSettingScript>("SoundSettingScript")
        .field("bgmSlider", &SoundSettingScript::bgmSlider)
        .field("effectSlider", &SoundSettingScript::effectSlider)
        .method("SetBGMVolume", &SoundSettingScript::SetBGMVolume)
        .method("SetEffectVolume", &SoundSettingScript::SetEffectVolume);
}

}  // namespace quorvel
