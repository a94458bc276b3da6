// Placed bombs: an item the player puts down and arms, which ticks down with a countdown over its
// head and explodes once nobody stands too close; a blast that reaches it sets it off at once.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

// Item data words: 0 flags, 1 and 2 reserved, 3 end radius (float bits); the rest of the record
// lies in the behaviour's own fields.
class ComporBomba : public Compor {
public:
    static constexpr uint32_t kExplotada = 0x1;
    static constexpr uint32_t kSinRetardo = 0x2;
    static constexpr uint32_t kArmada = 0x4;
    // Armed-explosive bit of the entity's flagsA; bomb category bit of its flagsC.
    static constexpr uint32_t kBitArmado = 0x2;
    static constexpr uint32_t kBitCategoria = 0x4;
    static constexpr int kLargoTrozos = 70;
    static constexpr int32_t kNumIndicadores = 20;
    // Messages to and from the linked trap or device, and the enemy holder's warning.
    static constexpr int32_t kMsgOlvidaPareja = 188;
    static constexpr int32_t kMsgPareja = 189;
    static constexpr int32_t kMsgQuitaPareja = 190;
    static constexpr int32_t kMsgArmaDirecto = 191;
    static constexpr int32_t kMsgAvisaPareja = 192;
    static constexpr int32_t kEventoBombaEnemiga = 206;

    ComporBomba() { Limpia(); }
    ~ComporBomba() override;
    void Libera() override;
    // RADIOINI, RADIOFIN, ALTURA, VELEXPANSION, DURACION, NUM_BRAZOS, NUM_TROZOS are required, read
    // in that order up to the first missing one (named on standard error: 1); RETARDO 0 (no delay),
    // TIPO_EFECTO ("NORMAL" 1, "TOCHA" 2, else 0), TROZOS.
    int Init(NodoMsb* parametros) override;
    // Type 6, or 7 without delay, the item data and the bomb bits.
    int SetBicho(Bicho* dueno) override;
    // Disarmed, then the type, data and category bit cleared.
    void QuitaBicho() override;
    void Update() override;
    // 5 impact, 43 picked up, 124 arm, 125 disarm, 189/190 partner, 191 arm from the partner.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, words 0-3, the partner, a reserved word, then the 120 bytes from the start
    // radius to the indicator step.
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t GetFlags() const { return uint32_t(datos.palabras[0]); }
    float GetRadioFin() const;
    // The countdown number shown over the bomb: 20 at the start of the delay down to 1.
    int32_t GetIndicador() const;

    DatosEspecificos datos;
    Bicho* pareja = nullptr;
    int32_t reservado = 0;
    float radioIni = 0;
    float altura = 0;
    float velExpansion = 0;
    int32_t duracion = 0;
    int32_t tipoEfecto = 0;
    int32_t numBrazos = 0;
    int32_t numTrozos = 0;
    int32_t cuenta = 0;
    int32_t retardo = 0;
    char trozos[kLargoTrozos] = {};
    int32_t sonidoBucle = 0;
    uint8_t explotaYa = 0;
    float pasoIndicador = 0;

private:
    void Limpia();
    void SetFlag(uint32_t bit, bool activar);
    void MarcaTipo(Bicho* dueno) const;
    void Arma();
    void Desarma();
    void Explota();
    void AvisaPareja();
};
