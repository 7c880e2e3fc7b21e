#include "driving/Healthbar.h"

namespace kovel {

void Healthbar::setMaxHealth(int health) {
  slider->setMaximum(static_cast<float>(health));
  slider->setValue(static_cast<float>(health));
  fill->setColour(gradient.evaluate(1.0f));
}

void Healthbar::Sethealth(int health) {
  slider->setValue(static_cast<float>(health));
  fill->setColour(gradient.evaluate(slider->normalized()));
}

}  // namespace kovel
