// Small tools and lures the characters carry: blowtorch, binoculars, mine detector, whistle,
// lockpick, key, syringe, fish food and bottle. Each gives its entity its type code and item bits and keeps
// the item's state; what the tool does belongs to the user action that uses it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// A tool with a type code, item bits and, at most, its data words.
class ComporHerramienta : public ComporMarco {
public:
    ~ComporHerramienta() override { LiberaPropia(); }
    // Reads no keys: the data words start cleared.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    // Type, item data and bits leave the owner.
    void QuitaBicho() override;
    // The tools answer no message.
    void Mensaje(int32_t, intptr_t) override {}

    DatosEspecificos datos;

protected:
    ComporHerramienta(uint32_t tipo, uint32_t categoria) : tipo_(tipo), categoria_(categoria) {}
    void LiberaPropia() override { datos = DatosEspecificos(); }
    bool SerializaItems(int, StreamGrabacion*) override { return true; }
    uint32_t GetTipoDueno() const override { return tipo_; }
    DatosEspecificos* GetDatosTipo() override { return &datos; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return categoria_; }

private:
    uint32_t tipo_;
    uint32_t categoria_;
};

// Word 0: uses left (3 to begin with); word 1: a spare byte, saved but unused.
class ComporSoplete : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 34;
    static constexpr int32_t kUsos = 3;
    ComporSoplete() : ComporHerramienta(kTipo, 0x400) {}
    int Init(NodoMsb* parametros) override;
    // "\t900n" (red) below 2 uses left, else "\t999n".
    bool GetTextoInfo(char* texto, int32_t tamano) override;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
};

class ComporPrismaticos : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 42;
    ComporPrismaticos() : ComporHerramienta(kTipo, 0x4000) {}
};

// Word 0: the squared reach as a float, from the global "RADIO_DETECTOR_MINAS".
class ComporDetector : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 38;
    ComporDetector() : ComporHerramienta(kTipo, 0x8000) {}
    int Init(NodoMsb* parametros) override;
    float GetRadio2() const;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
};

class DatosSilbato : public DatosEspecificos {
public:
    Bicho* perro = nullptr;
    char tokenPerro[32] = {};
};

// "PERRO" names the dog the whistle calls; it is found again after a load.
class ComporSilbato : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 44;
    ~ComporSilbato() override { LiberaPropia(); }
    int Init(NodoMsb* parametros) override;
    void QuitaBicho() override;
    void Mensaje(int32_t, intptr_t) override {}
    void PostCargaPartida() override;
    // The dog is found at the start as after a load, so a loaded game plays on as the straight one.
    void PostInit() override { PostCargaPartida(); }

    DatosSilbato datosSilbato;

protected:
    void LiberaPropia() override { datosSilbato = DatosSilbato(); }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosSilbato; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x20000; }
};

class ComporGanzua : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 48;
    ComporGanzua() : ComporHerramienta(kTipo, 0x40000) {}
};

class ComporLlave : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 83;
    ComporLlave() : ComporHerramienta(kTipo, 0x40000) {}
};

// Word 0: doses, "NUMDOSIS" (3 when missing), cut to the type's stack limit once active.
class ComporJeringuilla : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 49;
    static constexpr int32_t kDosis = 3;
    ComporJeringuilla() : ComporHerramienta(kTipo, 0x40000) {}
    int Init(NodoMsb* parametros) override;
    // The stack rule on the doses: cut to the limit, 0 becomes 1.
    void PostInit() override;
    char* GetNombreIcono(char* nombre) override;
    // "\t999doses/limit".
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    int32_t GetDosis() const { return datos.palabras[0]; }

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
};

// Word 0: portions left; "NUM_USOS" below 1, or none, means they never run out.
class ComporComidaPeces : public ComporHerramienta {
public:
    static constexpr uint32_t kTipo = 60;
    static constexpr int32_t kIlimitada = -13579;
    static constexpr int32_t kMsgRacion = 166;
    ComporComidaPeces() : ComporHerramienta(kTipo, 0x40000) {}
    int Init(NodoMsb* parametros) override;
    // 166: one portion less while any is left.
    void Mensaje(int32_t evento, intptr_t parametro) override;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
};

// A lure thrown to draw soldiers, which may be drugged (type 112). Thrown (129), it leaves the
// selectable and visible lists and lands where it was aimed once its flight time is over.
class ComporBotella : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 17;
    static constexpr uint32_t kTipoNarcotizada = 112;
    static constexpr uint32_t kCategoria = 0x40;
    static constexpr uint32_t kBitLanzable = 0x1000; // owner's flagsA
    static constexpr uint32_t kBitSenuelo = 0x40;    // owner's flagsPercepcion2: soldiers notice it
    static constexpr float kTicksPorUnidad = 0.033333335f;

    ~ComporBotella() override { LiberaPropia(); }
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // The flight countdown; on landing the bottle shows and joins its lists again.
    void Update() override;
    // 129 thrown; 242 drugged.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The string-table text of its help id (the drugged one once drugged).
    const char* GetTextoAyuda() override;
    char* GetNombreIcono(char* nombre) override;

    bool IsNarcotizada() const;

    uint32_t idAyuda = 0;
    uint32_t idAyudaNarcotizada = 0;
    int32_t cuentaVuelo = 0;

protected:
    void LiberaPropia() override { idAyuda = idAyudaNarcotizada = 0, cuentaVuelo = 0; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
};
