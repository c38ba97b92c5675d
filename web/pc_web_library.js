// zephrin: MIT licence, Copyright the zephrin developers (see LICENSE).
//
// The calls console/pc_web.cpp makes to its host. The page's worker puts
// functions of these names on the module; the Node.js command puts none, and
// there is no screen to paint and no speaker to sound.
mergeInto(LibraryManager.library, {
  web_set_attribute: function (attribute) {
    if (Module['setAttribute']) Module['setAttribute'](attribute);
  },
  web_clear_screen: function () {
    if (Module['clearScreen']) Module['clearScreen']();
  },
  web_sound_speaker: function (frequency) {
    if (Module['soundSpeaker']) Module['soundSpeaker'](frequency);
  },
});
