#pragma once
// Makes the audio components loadable by name from templates and scenes.
namespace engine {
void RegisterAudioComponents();
}
