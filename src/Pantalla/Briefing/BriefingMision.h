// The in-mission briefing of the tutorial: a list of orders that wait for time, events or the
// characters, move the main viewer, put marks, texts and sounds on the screen and hand game
// control to the player; it names the briefing script played beside it.
#pragma once

#include "Pantalla/Briefing/TareasBriefing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEAreaDibujo;
class NodoMsb;
class PoligonoSuelo;

// The longest in-mission briefing file name (the path is bounded to 259 characters).
constexpr int32_t kMaxNombreBriefingMision = 245;

struct PosicionBriefing {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t escenario = -1;
    PoligonoSuelo* poligono = nullptr;
};

struct OrdenBriefing {
    enum : int32_t {
        ESPERAR_TIEMPO,
        ESPERAR_EVENTO,
        ESPERAR_BICHO_EN_SECTOR,
        ESPERAR_BICHO_CERCA_POS,
        ESPERAR_BICHO_MUERTO,
        ESPERAR_FIN_WAV,
        LANZAR_EVENTO,
        GLOG,
        SELECCIONAR_VISOR,
        ENGANCHA_VISOR_EN_BICHO,
        VISOR_VE_A_POS,
        VISOR_PON_EN_POS,
        DESENGANCHA_VISOR,
        SET_FORMATO_VISORES,
        SET_ZOOM_VISOR,
        SET_NEXT_CAMARA_VISOR,
        SET_PREV_CAMARA_VISOR,
        SET_FLAG_INTENDENCIA,
        NOTIFICA_BRIEFING,
        SI_CONTROLA,
        NO_CONTROLA,
        PON_MARCA_GRAFICA,
        QUITA_MARCA_GRAFICA,
        PON_TEXTO,
        QUITA_TEXTO,
        LANZAR_WAV,
        LANZAR_WAV_LOOP,
        FINALIZAR_WAV,
        NUM_TIPOS
    };

    int32_t tipo = -1;
    int32_t entero = 0;
    float real = 0.0f;
    int32_t codigo = 0;
    RefBichoBriefing bicho;
    std::string nombre; // element name, at most 31 characters
    std::string texto;  // text or file, at most 31 characters
    PosicionBriefing pos;
    bool hayPos = false;
};

class BriefingMision {
public:
    BriefingMision();
    ~BriefingMision();
    BriefingMision(const BriefingMision&) = delete;
    BriefingMision& operator=(const BriefingMision&) = delete;

    // Loads DATA\BRIEFING\ + nombre: 0 loaded, 1 failed.
    int Load(const char* nombre);
    // Builds the orders from a document's root.
    int LoadDocumento(const NodoMsb* raiz);
    void Update();
    void Draw(GEAreaDibujo& area);
    void OnEvento(int32_t codigo);
    void Stop();
    void Free();

    // The briefing script played beside it.
    const char* GetNombreBriefing() const { return nombreBriefing.c_str(); }
    int32_t GetNumOrdenes() const { return int32_t(ordenes.size()); }
    const OrdenBriefing& GetOrden(int32_t i) const { return *ordenes[size_t(i)]; }
    const std::vector<std::unique_ptr<ElementoBriefing>>& GetElementos() const { return elementos; }

    bool cargado = false, empezado = false, terminado = false, esperando = false, control = false;
    int32_t cuentaEspera = 0;
    int32_t indice = -1;

private:
    int LeeOrdenes(const NodoMsb& lista);
    int ParseComando(const NodoMsb& lista, int32_t posicion, int32_t tokens, OrdenBriefing& orden);
    void Ejecuta();
    void CompruebaEspera();
    void BorraElemento(const std::string& nombre);
    ElementoBriefing* FindElemento(const std::string& nombre) const;
    void Termina();

    std::string nombreBriefing;
    std::vector<std::unique_ptr<OrdenBriefing>> ordenes;
    std::vector<std::unique_ptr<ElementoBriefing>> elementos;
};
