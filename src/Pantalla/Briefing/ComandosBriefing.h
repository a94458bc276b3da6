// The briefing commands that steer the script, wait for texts and events and switch the game and
// the sound around a briefing.
#pragma once

#include "Pantalla/Briefing/ReproductorBriefing.h"

#include <string>

// Turns jumps, waits and switches of a briefing script into small command objects. Some take a
// setting through the constructor, and those with tags of their own read them in LeeTags. Many act
// once in Comienza. The two that wait for a text or an event answer Paso from their recibido flag
// instead, and are reached from outside through their Notifica method or Fuerza.
class CBEspera : public ComandoBriefing {
public:
    explicit CBEspera(int32_t c) : canal(c) {}
    bool Paso() override;
    void SetCuenta(int32_t c) override;

    int32_t canal;
    int32_t contador = 0;
    bool avisado = false;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBParaCanal : public ComandoBriefing {
public:
    explicit CBParaCanal(int32_t c) : canal(c) {}
    void Comienza() override;
    int32_t canal;
};

class CBSalto : public ComandoBriefing {
public:
    void Comienza() override;
    // Holds -1 until a target is set, so a target of 0 can be told from none.
    int32_t destino = -1;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBSaltoEscape : public ComandoBriefing {
public:
    void Comienza() override;
    int32_t destino = -1;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBSaltoCondicional : public ComandoBriefing {
public:
    void Comienza() override;
    // All three hold -1 until set, so 0 can be told from a value that was not given.
    int32_t flag = -1, siCierto = -1, siFalso = -1;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBEsperaMensaje : public ComandoBriefing {
public:
    // True keeps the command waiting; it ends on the first step after recibido is set.
    bool Paso() override { return !recibido; }
    void NotificaMensaje(const char* texto) override;
    void Fuerza() override;
    std::string mensaje;
    bool recibido = false;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBEsperaEvento : public ComandoBriefing {
public:
    // Same rule as for a message: the step only looks at the flag, so an event that arrives
    // between two steps is not lost.
    bool Paso() override { return !recibido; }
    void NotificaEvento(int32_t c) override;
    void Fuerza() override;
    int32_t codigo = 0;
    bool recibido = false;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBLanzaEvento : public ComandoBriefing {
public:
    void Comienza() override;
    int32_t codigo = 0;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBRunJuego : public ComandoBriefing {
public:
    explicit CBRunJuego(bool v) : valor(v) {}
    void Comienza() override;
    bool valor;
};

class CBDrawJuego : public ComandoBriefing {
public:
    explicit CBDrawJuego(bool v) : valor(v) {}
    void Comienza() override;
    bool valor;
    bool paraSiempre = false;

protected:
    int LeeTags(const NodoMsb&) override;
};

class CBSonidoOff : public ComandoBriefing {
public:
    void Comienza() override;
};

class CBVolumenCero : public ComandoBriefing {
public:
    void Comienza() override;
};

class CBRestauraVolumen : public ComandoBriefing {
public:
    void Comienza() override;
};

class CBInvulnerable : public ComandoBriefing {
public:
    void Comienza() override;
    // This class reads no tags of its own, so the value stays true unless other code sets it.
    bool valor = true;
};

class CBQuitaCara : public ComandoBriefing {
public:
    void Comienza() override;
};
