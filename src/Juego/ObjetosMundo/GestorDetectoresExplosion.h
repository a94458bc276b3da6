// Explosion detectors: an invisible volume that fires once when a strong enough explosion
// reaches it. The world reads them from DETECTORES_EXPLOSION, tells them of every explosion, drops
// those that fired and saves the others.
#pragma once

#include <cstdint>
#include <vector>

class Explosion;
class NodoMsb;
class StreamGrabacion;
class VolColision;

class GestorDetectoresExplosion {
public:
    enum : int32_t { ARMADO = 0, DISPARADO = 1, TERMINADO = 2 };
    enum : int32_t { EXPLOSION_MENOR = 0, EXPLOSION_MEDIANA = 1, EXPLOSION_MAYOR = 2 };

    GestorDetectoresExplosion() = default;
    ~GestorDetectoresExplosion() { Free(); }
    GestorDetectoresExplosion(const GestorDetectoresExplosion&) = delete;
    GestorDetectoresExplosion& operator=(const GestorDetectoresExplosion&) = delete;

    void Init();
    // Reads one entry: 0 on success, 1 without a node, 2 (entry refused, reported) without
    // POSMUNDO or INTENSIDAD_DETECCION.
    int Load(const NodoMsb* nodo);
    void Free();
    // State 1 becomes 2; the old state minus 1.
    int32_t AvanzaEstado();
    // Whether the explosion reaches the armed detector.
    bool Alcanza(const Explosion& e) const;
    // The blast at its position, its scene objects shown, its three keys fired; state 1.
    void Dispara();
    // Two-way save: the 72-byte block, the volume's class and block, the scene-object indices.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    char token[32] = {};
    float pos[3] = {};
    int32_t escenario = -1;
    int32_t claveDestrozoLogico = -1;
    int32_t claveDestrozoGrafico = -1;
    int32_t claveEventos = -1;
    int32_t estado = ARMADO;
    int32_t sensibilidad = EXPLOSION_MENOR;
    VolColision* volumen = nullptr;
    std::vector<int32_t> objetosEscena;
};

struct DetectorExplosion {
    // Fires the group when the explosion reaches it.
    static void OnExplosion(GestorDetectoresExplosion& grupo, const Explosion& e);
};
