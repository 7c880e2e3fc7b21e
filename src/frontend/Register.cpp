#include "frontend/LightFaces.h"
#include "frontend/Register.h"

#include "frontend/AnalyticsStartup.h"
#include "frontend/Animationtexture.h"
#include "frontend/ControlsPanel.h"
#include "frontend/DoNotDestroyMusic.h"
#include "frontend/GameLinks.h"
#include "frontend/LanguageChoice.h"
#include "frontend/Mainmenu1.h"
#include "frontend/PanelSwitch.h"
#include "frontend/PlayerData.h"
#include "frontend/RoadSideChoice.h"
#include "frontend/Splash1.h"
#include "frontend/TrafficSetting.h"
#include "frontend/camerarotator.h"
#include "frontend/camerascript.h"
#include "frontend/levelselection1.h"
#include "platform/ScriptType.h"

namespace kovel {

namespace {

void registerMainmenu1(ScriptRegistry& r) {
  using M = Mainmenu1;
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
      .op("closettings", &M::closettings)
      .op("playgame", &M::playgame)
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

void registerPlayerData(ScriptRegistry& r) {
  using P = PlayerData;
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
      .op("setfalgname", &P::setfalgname)
      .op("useCountry", &P::useCountry)
      .op("keepChoices", &P::keepChoices)
      .op("setprofilepic", &P::setprofilepic)
      .op("setmale", &P::setmale)
      .op("setfemale", &P::setfemale)
      .op("edit", &P::edit);
}

void registerLevelselection1(ScriptRegistry& r) {
  // LevelNO is the game's static level number, not a scene field.
  using L = levelselection1;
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

void registerViews(ScriptRegistry& r) {
  r.add<camerascript>("camerascript")
      .field("f_lastX", &camerascript::f_lastX)
      .field("f_difX", &camerascript::f_difX)
      .field("i_direction", &camerascript::i_direction);
  r.add<camerarotator>("camerarotator").field("speed", &camerarotator::speed);
  r.add<Animationtexture>("Animationtexture")
      .field("Animationspeed", &Animationtexture::Animationspeed)
      .field("uvOffset", &Animationtexture::uvOffset);
}

}  // namespace

void registerFrontendScripts(ScriptRegistry& registry) {
  registry.add<LightFaces>("LightFaces")
      .field("standardButton", &LightFaces::standardButton)
      .field("highContrastButton", &LightFaces::highContrastButton)
      .op("Standard", &LightFaces::Standard)
      .op("HighContrast", &LightFaces::HighContrast);
  registry.add<Splash1>("Splash1").op("loading", &Splash1::loading);
  registry.add<DoNotDestroyMusic>("DoNotDestroyMusic");
  registry.add<LinkNote>("LinkNote").field("seconds", &LinkNote::seconds);
  registry.add<AnalyticsStartup>("AnalyticsStartup");
  registerMainmenu1(registry);
  registerPlayerData(registry);
  registerLevelselection1(registry);
  registerViews(registry);
  registry.add<TrafficSetting>("TrafficSetting").field("Choices", &TrafficSetting::Choices).op("Choose", &TrafficSetting::Choose);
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
