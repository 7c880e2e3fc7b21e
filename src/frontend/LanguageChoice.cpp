/*
 * Rewrites both button labels from the stored settings on every update, and again right after a
 * press so the new choice shows at once.
 */
#include "frontend/LanguageChoice.h"

#include "platform/Language.h"
#include "platform/World.h"

namespace kovel {

void LanguageChoice::update() {
  Settings& s = world().settings();
  languageButton->label = fillIn(tr(s, "Language: {}"), languageOf(storedLanguage(s)).native);
  unitsButton->label = fillIn(tr(s, "Speed: {}"), tr(s, s.getInt("SpeedUnits") == 1 ? N_("mph") : N_("km/h")));
}

void LanguageChoice::nextLanguage() {
  stepLanguage(world().settings());
  update();
}

void LanguageChoice::switchUnits() {
  Settings& s = world().settings();
  // Any stored value but 1 counts as km/h, so a press then stores 1.
  s.setInt("SpeedUnits", s.getInt("SpeedUnits") == 1 ? 0 : 1);
  update();
}

}  // namespace kovel
