// How one kind of entity plays one animation state: model animation, flags, marks, sounds,
// anchors, transitions and node switches, as read from a "SEC" record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Flag bits of a definition.
enum : uint32_t {
    ANIM_AVANCE_MANUAL = 0x1,
    ANIM_FIJARPOSREF = 0x2,
    ANIM_FIJARPOSORD = 0x4,
    ANIM_ACTUALIZAPOSORD = 0x8,
    ANIM_ORG = 0x10,
    ANIM_BAZOOKA = 0x20,
    ANIM_LANZALLAMAS = 0x40,
    ANIM_SOPLETE = 0x80,
    ANIM_AVANZARCONENGANCHE = 0x100,
    ANIM_BUBBLES = 0x200,
    ANIM_BUBBLES_SUPERFICIE = 0x400,
    ANIM_SOMBRASEPARADA = 0x800,
    ANIM_FIJARANGULOVISUAL = 0x1000,
    ANIM_PONERYOLVIDAR = 0x2000,
    ANIM_CICLICA = 0x4000,
    ANIM_APAGASOMBRA = 0x8000,
    ANIM_CHAPOTEO = 0x10000,
    ANIM_CHAPOTEO_REMAR = 0x20000,
    ANIM_CHAPOTEO_ORILLA = 0x40000,
    ANIM_ALIASTOTAL = 0x80000,
    ANIM_ORDENACION_PREFERENTE = 0x100000,
    ANIM_HUMOTABACO = 0x200000,
};

// Nodes 0-31 in the first word, 32-63 in the second.
struct MascaraNodos {
    uint32_t w[2] = {0, 0};
    bool operator==(const MascaraNodos&) const = default;
};

struct MarcaTiempo {
    char nombre[32] = {};
    int32_t pos = 0;
};

struct MarcaPaso {
    int32_t pos = 0;
    float volumen = 1.0f;
    uint8_t corriendo = 0;
};

struct TransicionParticular {
    int32_t estado = -1;
    int32_t ticks = -1;
    uint8_t sincronizada = 0;
};

struct TransicionesAnimacion {
    int32_t ticksATodas = -1;
    int32_t ticksDeTodas = -1;
    uint8_t deNinguno = 0;
    std::vector<TransicionParticular> particulares;
};

struct SonidoAnimacion {
    uint32_t codigo = 0;
    int32_t posMarca = -1;
    uint8_t logico = 0;
    float volumen = 0.75f;
};

struct Anclaje {
    float valor1 = 0.0f;
    float valor2 = 0.0f;
    uint8_t interruptor = 0;
    float paso = 0.0f;
};

struct TablaAnclajes {
    std::vector<Anclaje> anclajes;
    // Each anchor's step: its second value when switched, else its first, minus the next
    // anchor's first value (the last wraps to the first).
    void CalculaPasos();
};

struct InterruptorTick {
    MascaraNodos enciende;
    MascaraNodos apaga;
    int32_t tick = -1;
};

struct CambioTextura {
    int32_t material = -1;
    int32_t reemplazo = -1;
};

class DefinicionAnimacion {
public:
    uint32_t flags = 0;
    int32_t numFrames = 1;
    float org[3] = {0, 0, 0};
    int32_t radioSoplete = 10;
    int32_t sangre = -1;
    int32_t animacion = -1;
    int32_t encadenaCon = -1;
    uint32_t anguloRel = 0;
    float distanciaRel = 0.0f;
    float alturaRel = 0.0f;
    uint32_t anguloGen = 0;
    MascaraNodos enciende;
    MascaraNodos apaga;
    int32_t geometria = -1;
    float pasoAvancePorValor = -1.0f;
    uint8_t finalTrasHerido = 0;
    float empieza = -1.0f;
    int32_t aspecto = 0;
    int32_t frameInicial = 0;
    int32_t frameFinal = 0;
    std::vector<MarcaTiempo> marcas;
    std::vector<MarcaPaso> marcasPasos;
    std::unique_ptr<TransicionesAnimacion> transiciones;
    std::vector<SonidoAnimacion> sonidos;
    std::unique_ptr<TablaAnclajes> anclajes;
    std::vector<InterruptorTick> porTick;
    std::vector<CambioTextura> texturas;

    // True with both frames written when the representative frames differ.
    bool GetFramesRepresentativos(int32_t& primero, int32_t& ultimo) const;
    // Frees the lists, leaving none.
    void Libera();
};
