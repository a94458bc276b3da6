// The mission AVISO: the harbour with a script group that waits on a mission event.
#pragma once

#include <string>

// The harbour's mission file with the shared flag "aviso" bound to the event AVIS and a group AVISO
// whose member SOLDADO1 waits for the flag, then launches ACTU and walks east along the quay.
std::string TextoMisionAvisoDemo();
