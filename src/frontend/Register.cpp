/*
 * Ties the names used in scene data to C++ members: for a script type, the registry gets its name,
 * the fields a scene can fill and the operations callable by name. registerFrontendScripts is the
 * entry point; it adds the small scripts itself and leaves the larger ones to the helpers above
 * it. A renamed member stops the build, but a changed string still compiles and no longer matches
 * scenes that use the old one.
 */
#include "frontend/LightFaces.h"
#include "frontend/Register.h"

#include "frontend/AnalyticsStartup.h"
#include "frontend/ControlsPanel.h"
#include "frontend/ScrollingTexture.h"
#include "frontend/PersistentMusic.h"
#include "frontend/GameLinks.h"
#include "frontend/LanguageChoice.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/PanelSwitch.h"
#include "frontend/PlayerData.h"
#include "frontend/RoadSideChoice.h"
#include "frontend/SplashScreen.h"
#include "frontend/TrafficSetting.h"
#include "frontend/MirrorChoice.h"
#include "frontend/SteadyRotator.h"
#include "frontend/DragRotator.h"
#include "frontend/LevelSelectScreen.h"
#include "platform/ScriptType.h"

namespace kovel {

// Scripts register under the type names the scene files write, which are the old scripts'
// names: "Mainmenu1" is MainMenuScreen, "Splash1" SplashScreen, "levelselection1"
// LevelSelectScreen, "camerascript" DragRotator, "camerarotator" SteadyRotator,
// "Animationtexture" ScrollingTexture, "DoNotDestroyMusic" PersistentMusic.
namespace {

// quit and Quit differ only in case: quit shows the exit panel, Quit hides it again, and exitgame
// ends the game. closettings is not spelled like its method closeSettings, so callers must use the
// string.
void registerMainMenuScreen(ScriptRegistry& r) {
  using M = MainMenuScreen;
  // Delay alone waits three seconds and loads level selection; playgame shows Loading first and
  // then runs it.
  r.add<M>("Mainmenu1")
      .field("ExitP", &M::ExitP)
      .field("SettingP", &M::SettingP)
      .field("BackP", &M::BackP)
      .field("Loading", &M::Loading)
      .field("anim_cam", &M::anim_cam)
      .field("Jeep", &M::Jeep)
      .field("AboutUsPanel", &M::AboutUsPanel)
      .field("LinkCard", &M::LinkCard)
      .field("linkNote", &M::linkNote)
      .field("img1", &M::img1)
      .field("Musicslider", &M::Musicslider)
      .field("MenuMusic", &M::MenuMusic)
      .field("schemeButtons", &M::schemeButtons)
      .op("quit", &M::quit)
      .op("exitgame", &M::exitgame)
      .op("Quit", &M::Quit)
      .op("setting", &M::setting)
      .op("settingfalse", &M::settingfalse)
      .op("closettings", &M::closeSettings)
      .op("playgame", &M::playgame)
      .op("drivingTest", &M::drivingTest)
      .op("Profile", &M::Profile)
      .op("Backfromprofile", &M::Backfromprofile)
      .op("AboutpnlBtn", &M::AboutpnlBtn)
      .op("AboutpnlbackBtn", &M::AboutpnlbackBtn)
      .op("Touch", &M::Touch)
      .op("Steering", &M::Steering)
      .op("tilt", &M::tilt)
      .op("Musiccontrol", &M::Musiccontrol)
      .op("privacy", &M::privacy)
      .op("rateus", &M::rateus)
      .op("moregames", &M::moregames)
      .op("AddsTruck", &M::AddsTruck)
      .op("Delay", &M::Delay)
      .op("aboutuspnl", &M::aboutuspnl)
      .op("aboutuspnlback", &M::aboutuspnlback);
}

// setfalgname is the registered spelling for setFlagName. The string given to setprofilepic must
// match the picture table exactly: "image3" shows entry 2 of profileimg, while an unlisted name is
// stored but leaves the preview as it was.
void registerPlayerData(ScriptRegistry& r) {
  using P = PlayerData;
  // update overwrites nameofplayer every frame and SetProfile overwrites savename, so text a scene
  // puts there does not last. profileimg needs at least 7 entries and profileflag at least 11,
  // because the last of each is reached by a fixed index.
  r.add<P>("PlayerData")
      .field("nameofplayer", &P::nameofplayer)
      .field("savename", &P::savename)
      .field("ftick", &P::ftick)
      .field("Mtick", &P::Mtick)
      .field("inputtext", &P::inputtext)
      .field("loadname", &P::loadname)
      .field("editloadname", &P::editloadname)
      .field("profileimg", &P::profileimg)
      .field("profileflag", &P::profileflag)
      .field("picButtons", &P::picButtons)
      .field("cardPicture", &P::cardPicture)
      .field("flagButtons", &P::flagButtons)
      .field("countryQuestion", &P::countryQuestion)
      .field("countryTitle", &P::countryTitle)
      .field("countryLines", &P::countryLines)
      .op("SetProfile", &P::SetProfile)
      .op("setfalgname", &P::setFlagName)
      .op("useCountry", &P::useCountry)
      .op("keepChoices", &P::keepChoices)
      .op("setprofilepic", &P::setprofilepic)
      .op("setmale", &P::setmale)
      .op("setfemale", &P::setfemale)
      .op("edit", &P::edit);
}

void registerLevelSelectScreen(ScriptRegistry& r) {
  // LevelNO is the game's static level number, not a scene field.
  using L = LevelSelectScreen;
  // The order of LevelButton matters, since entry i answers to the stored key "levels" + i: entry
  // 4 opens on "levels4". An entry with no tile stays in the list as an empty one, or those after
  // it would shift.
  r.add<L>("levelselection1")
      .field("music", &L::music)
      .field("LevelButton", &L::LevelButton)
      .field("levelpanel", &L::levelpanel)
      .field("Loading", &L::Loading)
      .field("lockedHint", &L::lockedHint)
      .field("LinkCard", &L::LinkCard)
      .field("linkNote", &L::linkNote)
      .op("selectLevel", &L::selectLevel)
      .op("FreeMode", &L::FreeMode)
      .op("backbutton", &L::backbutton)
      .op("Adds", &L::Adds)
      .op("locked", &L::locked)
      .op("Delay", &L::Delay)
      .op("BackbtnDelay", &L::BackbtnDelay);
}

void registerControlsPanel(ScriptRegistry& r) {
  using C = ControlsPanel;
  r.add<C>("ControlsPanel")
      .field("panel", &C::panel)
      .field("names", &C::names)
      .field("cells", &C::cells)
      .field("note", &C::note)
      .field("page", &C::page)
      .field("mapButton", &C::mapButton)
      .field("mapper", &C::mapper)
      .field("mapperName", &C::mapperName)
      .field("mapperPrompt", &C::mapperPrompt)
      .op("Open", &C::Open)
      .op("Close", &C::Close)
      .op("Choose", &C::Choose)
      .op("PreviousPage", &C::PreviousPage)
      .op("NextPage", &C::NextPage)
      .op("Reset", &C::Reset)
      .op("MapPad", &C::MapPad)
      .op("SkipPadButton", &C::SkipPadButton)
      .op("CancelMapping", &C::CancelMapping);
}

// These three have fields but no operations, so a scene can set their values while a PanelSwitch
// finds nothing on them to call.
void registerViews(ScriptRegistry& r) {
  r.add<DragRotator>("camerascript")
      .field("f_lastX", &DragRotator::f_lastX)
      .field("f_difX", &DragRotator::f_difX)
      .field("i_direction", &DragRotator::i_direction);
  r.add<SteadyRotator>("camerarotator").field("speed", &SteadyRotator::speed);
  r.add<ScrollingTexture>("Animationtexture")
      .field("Animationspeed", &ScrollingTexture::Animationspeed)
      .field("uvOffset", &ScrollingTexture::uvOffset);
}

}  // namespace

// Type names such as "MirrorChoice" and "PanelSwitch" are also written as kTypeName in their
// headers, and nothing here ties the two together, so a rename has to touch both.
void registerFrontendScripts(ScriptRegistry& registry) {
  registry.add<LightFaces>("LightFaces")
      .field("standardButton", &LightFaces::standardButton)
      .field("highContrastButton", &LightFaces::highContrastButton)
      .op("Standard", &LightFaces::Standard)
      .op("HighContrast", &LightFaces::HighContrast);
  registry.add<SplashScreen>("Splash1").op("loading", &SplashScreen::loading);
  // Needs no fields, because the script finds music objects by the tag "audio". With one playing
  // and a second waking, the count is 2 and the second removes itself.
  registry.add<PersistentMusic>("DoNotDestroyMusic");
  // The screens' headers only forward-declare LinkNote; naming its member here needs the full
  // type.
  registry.add<LinkNote>("LinkNote").field("seconds", &LinkNote::seconds);
  registry.add<AnalyticsStartup>("AnalyticsStartup");
  registerMainMenuScreen(registry);
  registerPlayerData(registry);
  registerLevelSelectScreen(registry);
  registerViews(registry);
  // One operation serves both directions: an unset key reads as 1, so the first press stores 0 and
  // the next stores 1.
  registry.add<MirrorChoice>("MirrorChoice").field("button", &MirrorChoice::button).op("toggle", &MirrorChoice::toggle);
  registry.add<TrafficSetting>("TrafficSetting").field("Choices", &TrafficSetting::Choices).op("Choose", &TrafficSetting::Choose);
  // call joins a type name and an operation as registered here, for example "Mainmenu1.Profile".
  // Operations that take an argument, such as setprofilepic, do not fit it.
  registry.add<PanelSwitch>("PanelSwitch")
      .field("hide", &PanelSwitch::hide)
      .field("show", &PanelSwitch::show)
      .field("target", &PanelSwitch::target)
      .field("call", &PanelSwitch::call)
      .field("then", &PanelSwitch::then)
      .op("Press", &PanelSwitch::Press);
  registry.add<RoadSideChoice>("RoadSideChoice")
      .field("leftButton", &RoadSideChoice::leftButton)
      .field("rightButton", &RoadSideChoice::rightButton)
      .op("left", &RoadSideChoice::left)
      .op("right", &RoadSideChoice::right);
  registerControlsPanel(registry);
  registry.add<LanguageChoice>("LanguageChoice")
      .field("languageButton", &LanguageChoice::languageButton)
      .field("unitsButton", &LanguageChoice::unitsButton)
      .op("nextLanguage", &LanguageChoice::nextLanguage)
      .op("switchUnits", &LanguageChoice::switchUnits);
}

}  // namespace kovel
