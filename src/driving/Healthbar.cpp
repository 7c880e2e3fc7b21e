#include "driving/Healthbar.h"

namespace kovel {

void Healthbar::setMaxHealth(int health) {
  slider->setMaximum(static_cast<float>(health));
  slider->setValue(static_cast<float>(health));
  fill->setColour(gradient.evaluate(1.0f));
  fill->setFill(slider->normalized());
}

void Healthbar::Sethealth(int health) {
  slider->setValue(static_cast<float>(health));
  fill->setColour(gradient.evaluate(slider->normalized()));
  // The drawn bar is as long as the health left (the scene gives the fill a horizontal mode).
  fill->setFill(slider->normalized());
}

}  // namespace kovel
