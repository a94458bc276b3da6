// The game's answer to what the storm ambience asks: the world's sound functions and the viewers.
#pragma once

// Sets the storm ambience's services to the game's (once, at start-up).
void InstalaServiciosAmbiente();
