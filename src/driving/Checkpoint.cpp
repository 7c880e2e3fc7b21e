#include "driving/Checkpoint.h"

#include "driving/VoiceCaption.h"

#include "platform/Physics.h"
#include "platform/SceneFault.h"

namespace kovel {

namespace {

bool isCarBody(const Object& o) { return o.tag() == "Player"; }

// Sound (a voice with its caption, as every spoken prompt), then the marker's own volume off.
void pass(Object& marker, Ref<Sound>& sound) {
  speak(*sound);
  auto* box = marker.get<BoxCollider>();
  if (!box) throw SceneFault("its object has no BoxCollider to switch off");
  box->setEnabled(false);
}

}  // namespace

void Checkpoint::onTriggerEnter(Object& other) {
  if (!isCarBody(other)) return;
  pass(object(), CheckPointsnd);
  object().hide();
}

void SwappingCheckpoint::onTriggerEnter(Object& other) {
  if (!isCarBody(other)) return;
  pass(object(), CheckPointsnd);
  object().child(0).hide();
  object().child(1).show();
}

}  // namespace kovel
