// Stand-in for the network game runner until that subsystem is built.
#pragma once

class PartidaRed {
public:
    int StartDesdeOpciones() { return 0; }
    // The restart request that the runner honours at its next turn.
    void PideReinicio() { reinicioPedido = true; }

    bool reinicioPedido = false;
};
