// Stand-in for the script executor until the creature-script language is built: it only belongs
// to its character.
#pragma once

class Bicho;
class NodoMsb;

class EjecutorScript {
public:
    virtual ~EjecutorScript() = default;
    virtual int Init(NodoMsb*) { return 0; }
    virtual void SetBicho(Bicho* b) { bicho = b; }
    virtual void QuitaBicho() { bicho = nullptr; }

    Bicho* bicho = nullptr;
};
