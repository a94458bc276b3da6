// Stand-in for the movement manager until it is built: it takes the orders its owner gives, keeps
// the last one and answers as idle.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class NodoMsb;

class GestorMovimiento {
public:
    // 1 running, 2 done, 3 idle, 4 failed, 5 waiting.
    enum Estado : int32_t { EN_CURSO = 1, HECHO = 2, PARADO = 3, FALLIDO = 4, ESPERANDO = 5 };

    // The last order given, as the owner computed it.
    struct OrdenMovimiento {
        int32_t tipo = 0; // 0 none; else the operation's number below
        PosMundo destino;
        Bicho* bicho = nullptr;
        uint8_t corriendo = 0;
        int32_t postura = 0;
        int32_t modo = 0;
        uint32_t mascara = 0;
        float distancia = 0;
        uint32_t angulo = 0;
    };
    enum : int32_t {
        GO_POS = 1,
        GO_POS_DIRECTO,
        GO_BICHO,
        GO_OBJETO,
        GO_BICHO_B,
        GIRA_POS,
        GIRA_ANGULO,
        CAMBIA_POSTURA,
        GIRA_DELTA,
        GIRA_B,
        GIRA_RELATIVO,
    };

    virtual ~GestorMovimiento() = default;
    virtual int Init(NodoMsb*) { return 0; }
    virtual void Release() { bicho = nullptr; }
    virtual void SetBicho(Bicho* b) { bicho = b; }
    virtual int32_t GetEstado() const { return estado; }
    // 0: the order was taken.
    virtual int Ordena(const OrdenMovimiento& o) {
        ultima = o;
        return 0;
    }
    virtual void Stop() { estado = PARADO; }
    virtual void Interrumpir() { estado = PARADO; }
    virtual void AbortaOrden() { estado = PARADO; }
    // The path length to the point; the stand-in gives the straight distance on the floor.
    virtual float GetDistanciaA(const PosMundo& p, int32_t modo, uint32_t mascara) const;
    virtual bool IsEsperandoMotor() const { return false; }
    // Body turns by an angle relative to the facing: on foot, riding inside something, and at a
    // window with the body kept low. Each is an order like the others.
    int GirarDelta(uint32_t angulo) { return Gira(GIRA_DELTA, angulo); }
    int GirarB(uint32_t angulo) { return Gira(GIRA_B, angulo); }
    int GirarRelativo(uint32_t angulo) { return Gira(GIRA_RELATIVO, angulo); }
    // Whether the running order waits for a posture change.
    virtual bool IsEsperandoPostura() const { return false; }

    Bicho* bicho = nullptr;
    int32_t estado = PARADO;
    OrdenMovimiento ultima;

private:
    int Gira(int32_t tipo, uint32_t angulo) {
        OrdenMovimiento o;
        o.tipo = tipo;
        o.angulo = angulo;
        return Ordena(o);
    }
};
