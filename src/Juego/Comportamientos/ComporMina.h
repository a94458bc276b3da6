// Land and anti-tank mines: items that lie hidden or in an inventory, are armed, disarmed and
// detected by the squad, and explode once when the right kind of entity sets them off.
#pragma once

#include "Juego/Comportamientos/ComporObjeto.h"

// Item data words: 0 state bits, 1 reserved, 2 units, 3 outer radius (float bits); the rest of the
// record lies in the behaviour's own fields.
class ComporMina : public ComporObjeto {
public:
    static constexpr uint32_t kExplotada = 0x1;
    static constexpr uint32_t kArmada = 0x4;
    static constexpr uint32_t kDetectada = 0x10;
    // Pick-up bit of the entity's flagsC; obstacle bit of its flagsA.
    static constexpr uint32_t kBitRecogible = 0x1000;
    static constexpr uint32_t kBitObstaculo = 0x2;
    static constexpr int kLargoTrozos = 70;
    // Messages of the cable trap and of the explosives expert's proximity.
    static constexpr int32_t kMsgPareja = 189;
    static constexpr int32_t kMsgCableTirado = 191;
    static constexpr int32_t kMsgAvisaPareja = 192;
    static constexpr int32_t kMsgDetectorCerca = 245;
    static constexpr int32_t kMsgDetectorLejos = 246;

    ComporMina() : ComporMina(TPB_MINA, false) {}
    ~ComporMina() override;
    void Libera() override;
    // RADIOINI, RADIOFIN, ALTURA, VELEXPANSION, DURACION, NUM_BRAZOS and NUM_TROZOS are required (a
    // missing one is named on standard error and fails); TROZOS, NUMUNIDADES 1.
    int Init(NodoMsb* parametros) override;
    // Type and data, hidden, armed; nothing on a refused attach.
    int SetBicho(Bicho* dueno) override;
    // Disarmed without the mission event, then detached.
    void QuitaBicho() override;
    // Without a holder the mine is laid by the mission and hidden; in an inventory it is disarmed.
    void PostInit() override;
    // Explodes when set off while armed, or when its cable is pulled.
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Desactiva() override;
    // The frame's block, words 0-3, partner, reserved word, handler, then 100 bytes from the four
    // flag bytes to NUM_TROZOS.
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t GetEstado() const { return uint32_t(datos.palabras[0]); }
    float GetRadioFin() const;
    bool IsContraCarro() const { return contraCarro_; }

    Bicho* pareja = nullptr;
    Bicho* manipulador = nullptr;
    uint8_t disparoPendiente = 0;
    uint8_t colocada = 0;
    uint8_t cableTirado = 0;
    uint8_t eventoLanzado = 0;
    float radioIni = 0;
    float altura = 0;
    float velExpansion = 0;
    char trozos[kLargoTrozos] = {};
    int32_t duracion = 0;
    int32_t numBrazos = 0;
    int32_t numTrozos = 0;

protected:
    ComporMina(uint32_t tipo, bool contraCarro) : ComporObjeto(FichaObjeto{tipo, 0, 2}), contraCarro_(contraCarro) {}

private:
    void Limpia();
    void Arma();
    void Desarma(bool conEvento);
    void LanzaEventoUnaVez();
    void Explota();
    // Whether the entity that ran into the armed mine sets it off.
    bool LaActiva(const Bicho* quien) const;
    void Pendiente();
    void AvisaPareja();
    void SetEstado(uint32_t bits, bool activar);

    bool contraCarro_;
};

class ComporMinaContraCarro : public ComporMina {
public:
    ComporMinaContraCarro() : ComporMina(TPB_MINACONTRACARRO, true) {}
};
