// Installs the playback and export loop and the prompt loop in the hub.
#pragma once

void installLoops();
