// Stand-in for the mission settings until the briefing settings are built: it reads nothing from
// "BRIEFING", so a mission has no briefing text yet.
#pragma once

class NodoMsb;

class AjustesMision {
public:
    void Reset() {}
    int Load(const NodoMsb*) { return 0; }
    void LanzaInicial() {}
    const char* GetTextoBriefing() const { return nullptr; }
};
