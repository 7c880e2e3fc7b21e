#pragma once
// The rule script on the player's car: health, the reactions to everything the car touches
// (the trigger dispatch table), the stop-sign and health-box rules, and the car's sequences:
// completion, checkpoint steps and sign prompts.
#include "driving/FailReason.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"

namespace kovel {

class LevelController;
class Healthbar;
class Body;
class CarController;

class CarRules : public Script {
 public:
  static constexpr const char* kTypeName = "Player1";

  int maxhealth = 100;
  int currentHealth = 0;
  Ref<Healthbar> healthbar;
  // Class-wide: live for the whole run, never reset by a scene load.
  static inline bool atStopSign = false;   // in a stop volume's 2 s, waiting to brake for GO
  static inline bool braked = false;       // BRAKE pressed, held until 5 s after a health box
  static inline bool inHealthBox = false;  // a health box's 1 s penalty window
  Ref<LevelController> game;
  Ref<Object> Stopcube;  // the last "Stop" volume entered; written, never read
  static inline CarRules* manager = nullptr;  // the car script of the running scene

  ~CarRules() override;  // clears `manager` if it is this script
  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;
  void onTriggerExit(Object& other) override;
  void onCollision(Object& other) override;

  void TakeDamage(int damage);
  // Starts the level controller's failure sequence on this script, saying why. Nothing guards a
  // second start: each failing hit or contact runs it again, and the panel says what failed it first.
  void failLevel(FailReason why);
  void BreakDown();

  // Stop-sign rule: the go prompt after a stop.
  Sequence GO();

  // Completion: the end of the level reached, or the car parked.
  Sequence completeL1();
  Sequence Parkingcomplete();

  // Checkpoint steps: one routine, a table of (hidden index, shows next, plays sound).
  Sequence checkpointL4i();
  Sequence checkpointL4ii();
  Sequence checkpointL4iii();
  Sequence checkpointL4iv();
  Sequence checkpointL4v();
  Sequence checkpointL4vi();
  Sequence checkpointL5i();
  Sequence checkpointL5ii();
  Sequence checkpointL5iii();
  Sequence checkpointL5iv();
  Sequence checkpointL5v();
  Sequence checkpointL5vi();
  Sequence checkpointL6i();
  Sequence checkpointL6ii();
  Sequence checkpointL6iii();
  Sequence checkpointL6iv();
  Sequence checkpointL6v();
  Sequence checkpointL6vi();
  Sequence checkpointL7i();
  Sequence checkpointL7ii();
  Sequence checkpointL7iii();
  Sequence checkpointL7iv();
  Sequence checkpointL7v();
  Sequence checkpointL7vi();
  Sequence checkpointL7vii();
  Sequence checkpointL7viii();
  Sequence checkpointL8i();
  Sequence checkpointL8ii();
  Sequence checkpointL8iii();
  Sequence checkpointL8iv();
  Sequence checkpointL8v();
  Sequence checkpointL8vi();
  Sequence checkpointl8i();
  Sequence checkpointl8ii();
  Sequence checkpointl8iii();
  Sequence checkpointl8iv();
  Sequence checkpointl8v();
  Sequence checkpointL101();
  Sequence checkpointL102();
  Sequence checkpointL103();
  Sequence checkpointL104();
  Sequence checkpointL105();
  Sequence checkpointL106();
  Sequence checkpointL107();
  Sequence checkpointL108();
  Sequence checkpointL109();
  Sequence checkpointL1010();
  Sequence checkpointL1011();
  Sequence checkpointL1012();

  // Sign and signal prompts: one routine, a table of (sound, sound before or after the
  // pictures, pictures shown in order, wait, pictures hidden in order).
  Sequence YieldSign();
  Sequence Dontenter();
  Sequence Hitpng();
  Sequence RedHitpng();
  Sequence hitred();
  Sequence RoadBendSignL();
  Sequence RoadBendSignR();
  Sequence NOuTurnSign();
  Sequence NoLeft();
  Sequence NoRight();
  Sequence roundchowk();
  Sequence Trafic1L3();
  Sequence Trafic2L3();
  Sequence Trafic3L3();
  Sequence Trafic1L10();
  Sequence Trafic2L10();

 private:
  friend struct TriggerRows;  // the trigger dispatch table, CarRules.cpp

  Sequence stopgo();
  Sequence stophealthbox();
  // The one routine behind completeL1 (reachedEnd) and Parkingcomplete.
  Sequence completion(bool reachedEnd);
  void stopSignEntered(Object& stopVolume);
  void healthBoxEntered();
  // The car body and the vehicle package's controller, both on the car's own object.
  Body& body() const;
  CarController& carController() const;
};

}  // namespace kovel
