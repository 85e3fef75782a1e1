#pragma once
// The layers, tags, scene names and fixed object paths that game code relies on, named once so a
// rename in the data is one edit here and a reader sees what a number means. The scene data keeps
// its own numbers and names (assets/project.json names the layers); these must match it.

// Physics and render layers (0-31), as numbered in assets/project.json.
namespace layers {
inline constexpr int kIgnoreRaycast = 2;   // left out of the casts' default mask
inline constexpr int kBouncy = 8;          // a bouncy pad while it throws
inline constexpr int kMovingPlatform = 9;  // ground that carries the bear along
inline constexpr int kCarried = 10;        // a prop while the bear holds it
inline constexpr int kGrabbable = 13;      // a prop at rest that the bear can take; a resting pad
inline constexpr int kPlayer = 14;         // the bear's own colliders
inline constexpr int kCharacter = 15;      // enemies and other characters
}  // namespace layers

// Object tags.
namespace tags {
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerAttack = "PlayerAttack";  // the bear's punch and stomp volumes
inline constexpr const char* kStompDetector = "StompDetector";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kDamage = "Damage";
inline constexpr const char* kHot = "Hot";
inline constexpr const char* kNoKnockback = "NoKnockback";
inline constexpr const char* kNoLedgeGrab = "NoLedgeGrab";
inline constexpr const char* kIce = "Ice";
inline constexpr const char* kSwim = "Swim";
inline constexpr const char* kVehicle = "Vehicle";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kHeart = "Heart";
inline constexpr const char* kHoney = "Honey";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kLever = "Lever";
inline constexpr const char* kSpeedBoost = "SpeedBoost";  // a strip that pushes the car on
inline constexpr const char* kLooping = "Looping";        // a loop's volume that holds the car to it
inline constexpr const char* kWaypoint = "Waypoint";      // a race checkpoint the car passes
}  // namespace tags

// Scene names of the build list (assets/project.json).
namespace scenes {
inline constexpr const char* kSaveSelect = "save_select";
inline constexpr const char* kHub = "hub";
inline constexpr const char* kHive = "hive";
inline constexpr const char* kArcade = "arcade";
inline constexpr const char* kIntro = "intro";
inline constexpr const char* kLevel4 = "level_4";
inline constexpr const char* kCredits = "credits";
}  // namespace scenes

// Fixed object names and paths. Paths below "Canvas" are relative to the GameManager object,
// "Player UI" ones to the heads-up display root; the rest are named in their comment.
namespace paths {
// Scene roots, found by name.
inline constexpr const char* kCages = "Cages";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kKeyHelper = "Key Helper";
inline constexpr const char* kParkour = "Parkour";
inline constexpr const char* kSnow = "Snow";
inline constexpr const char* kHubUI = "Hub UI";
inline constexpr const char* kFloatingPlatformsPath = "Floating Platforms Path";

// Below the GameManager object.
inline constexpr const char* kEndGamePanel = "GameManager/Canvas/End Game";  // from the scene root
inline constexpr const char* kRevive = "Canvas/Revive";
inline constexpr const char* kGameOver = "Canvas/Game Over";
inline constexpr const char* kGameOverHub = "Canvas/Game Over/Hub";
inline constexpr const char* kGameOverRevive = "Canvas/Game Over/Revive";
inline constexpr const char* kAdScreen = "Canvas/Ad Screen";
inline constexpr const char* kAdScreenWatch = "Canvas/Ad Screen/Watch";
inline constexpr const char* kBossText = "Canvas/Boss Text";
inline constexpr const char* kBossTextName = "Canvas/Boss Text/Name";
inline constexpr const char* kDebug = "Canvas/Debug";
inline constexpr const char* kStickerFound = "Canvas/Sticker Found";
inline constexpr const char* kHealth = "Canvas/Player UI/Health";
inline constexpr const char* kVehicleInputs = "Canvas/Player UI/Vehicle Inputs";
inline constexpr const char* kVehicleInputsGyro = "Canvas/Player UI/Vehicle Inputs Gyro";

// Below the heads-up display root ("Canvas/Player UI").
inline constexpr const char* kOxygenAnchor = "Oxygen Anchor";
inline constexpr const char* kOxygenDisplay = "Oxygen/Display";  // below the anchor, or the root
inline constexpr const char* kHealthIcon = "Health";
inline constexpr const char* kPauseButton = "Pause Button";
inline constexpr const char* kVurezeTips = "Vureze Tips";

// Below the pause menu's main screen.
inline constexpr const char* kRestartButton = "Main Buttons/Restart";
// Below the health display.
inline constexpr const char* kHealthNumber = "Number";
// Below the cinematic panel.
inline constexpr const char* kCinematicText = "Content/Text";
inline constexpr const char* kCharacterText = "Character/Text";
// Below the loading screen.
inline constexpr const char* kLoaderTip = "Tip";

// Below the "Player" template.
inline constexpr const char* kPlayerShadow = "Shadow";
inline constexpr const char* kStompBoostParticles = "Stomp Boost Particles";
inline constexpr const char* kLightProbeAnchor = "Light Probe Anchor";
// Below the bear's bones.
inline constexpr const char* kHeadCosmetic = "head/cosmetic";
inline constexpr const char* kBodyCosmetic = "body/cosmetic";
// Below a cage.
inline constexpr const char* kCageModel = "cage";
inline constexpr const char* kCagedBear = "bear";
// Below a ground piece.
inline constexpr const char* kFootprints = "Footprints";
// Below a water volume.
inline constexpr const char* kWaterParticles = "Particles";

// The hub's roots, and its panels below "Hub UI" (the hub manager's object).
inline constexpr const char* kRespawnPoints = "Respawn Points";
inline constexpr const char* kHubBears = "Bears";  // a talking character below it is a freed bear
inline constexpr const char* kHubStickers = "Stickers";
inline constexpr const char* kIntroObjects = "Intro Objects";
inline constexpr const char* kIntroCameraTravelling = "Intro Camera Travelling";
inline constexpr const char* kLevel4Stuff = "Level 4 Stuff";
inline constexpr const char* kScientistCutscene = "Scientist Cutscene";  // below "Level 4 Stuff"
inline constexpr const char* kFirstBearCinematic = "First Bear Cinematic";
inline constexpr const char* kHoldingHelper = "Holding Helper";
inline constexpr const char* kTutorialHelper = "Tutorial Helper";
inline constexpr const char* kCoinDetectorDialog = "Coin Detector Dialog";
inline constexpr const char* kStartLevelPanel = "Start Level";
inline constexpr const char* kHivePanel = "Hive";
inline constexpr const char* kBearInfoTable = "Start Level/BearInfo Table";
inline constexpr const char* kTutorialTip = "Tutorial Tip";
inline constexpr const char* kHubLogo = "Logo";

// Below an enemy: the hit box that hurts the bear, and the one over its head that the bear lands in.
inline constexpr const char* kAttackTrigger = "Attack Trigger";
inline constexpr const char* kDeathTrigger = "Death Trigger";
// The arcade's roots and its panels.
inline constexpr const char* kJumpPads = "Jump Pads";          // child 0 the template pad
inline constexpr const char* kArcadeBlocks = "Arcade Blocks";  // the parkour's templates, hidden
inline constexpr const char* kRace = "Race";
inline constexpr const char* kQuadBike = "Quad Bike";
inline constexpr const char* kArcadeCircle = "Arcade Circle";
inline constexpr const char* kArcadeExitPanel = "Arcade UI/Hub";       // from the scene root
inline constexpr const char* kArcadeConfirmPanel = "Arcade UI/Go back";
inline constexpr const char* kHubArcadePanel = "Hub UI/Arcade";        // the hub's arcade panel
// Below the arcade manager's object ("Arcade UI").
inline constexpr const char* kArcadeHub = "Hub";
inline constexpr const char* kArcadeHubGo = "Hub/Go";
inline constexpr const char* kArcadeGoBack = "Go back";
inline constexpr const char* kArcadeGoBackGo = "Go back/Go";
inline constexpr const char* kArcadeCoinsText = "Go back/Coins UI/Text";
inline constexpr const char* kArcadeCoinsX2Text = "Go back/Coins UI x2/Text";
}  // namespace paths

// The bear model's bones that cosmetics dress, below the object with the BearCosmetics.
namespace paths::bear {
inline constexpr const char* kModel = "bear";  // a bear's model child
inline constexpr const char* kHead = "head";
inline constexpr const char* kBody = "body";
inline constexpr const char* kEyes = "eyes";
inline constexpr const char* kHeadEyes = "head/eyes";
inline constexpr const char* kCosmetic = "cosmetic";
inline constexpr const char* kVureze = "body/Vureze";
inline constexpr const char* kVurezeHead = "head";  // below the companion
inline constexpr const char* kPrefab = "prefab";    // a template item's copy below its part
}  // namespace paths::bear
