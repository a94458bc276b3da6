// Facade descriptions: one climbable wall face of the map read from FACHADAS, with its outline,
// its connections to the neighbouring facades, the elements on its top edges and its map.
#pragma once

#include "Juego/Geometria/ElementoFachada.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bicho;
class Cable;
class GEProyeccion;
struct Vec2;
class Mundo;
class NodoMsb;
class StreamGrabacion;

constexpr uint32_t FACHADA_BASE_INACCESIBLE = 0x1;
constexpr uint32_t FACHADA_ESCALABLE = 0x2;
constexpr uint32_t FACHADA_CRAMPEABLE = 0x4;
constexpr uint32_t FACHADA_ACTIVA = 0x10000;

constexpr int32_t ELEMENTO_VALLA = 1;
constexpr int32_t ELEMENTO_CANALON = 2;
constexpr int32_t ELEMENTO_SALIDA = 3;

struct ConexionFachada {
    float juntaInf[3] = {};
    float juntaSup[3] = {};
    Vertice2D juntaInfPared, juntaSupPared;
    Vertice2D origenVecina;
    uint8_t esquinaInterior = 0;
    uint32_t anguloEsquina = 0;
    DescFachada* vecina = nullptr;
    int32_t idVecina = -1;
    ConexionFachada* gemela = nullptr;
    uint32_t reservado = 0;
};

struct ElementoSobreFachada {
    int32_t arista = 0;
    int32_t tipo = 0;
    Bicho* valla = nullptr;
    Cable* cable = nullptr;
    const void* GetObjeto() const {
        return tipo == ELEMENTO_VALLA     ? static_cast<const void*>(valla)
               : tipo == ELEMENTO_CANALON ? static_cast<const void*>(cable)
                                          : nullptr;
    }
};

class DescFachada {
public:
    explicit DescFachada(int32_t id = -1) {
        Reset();
        identificador_ = id;
    }
    ~DescFachada() { Libera(); }
    DescFachada(const DescFachada&) = delete;
    DescFachada& operator=(const DescFachada&) = delete;

    int Load(const NodoMsb* nodo);
    void Libera();
    void Reset();
    int Serializa(int grabar, StreamGrabacion* s);

    void AsociaPendientes();
    void CalculaConexiones();
    void CalculaAngulosConexion();
    void AsignaGrupo(int32_t grupo);
    void ResuelveConexiones();
    // The world's map preparation of every facade, in list order.
    static void PreparaFachadas(const std::vector<DescFachada*>& lista, int32_t& marca);

    bool IsCargada() const { return cargada_ != 0; }
    int32_t GetId() const { return identificador_; }
    int32_t GetGrupo() const { return grupo_; }
    int32_t GetEscenario() const { return escenario_; }
    int32_t GetNumPuntos() const { return int32_t(puntos_.size() / 3); }
    const float* GetPunto(int32_t i) const { return &puntos_[size_t(i) * 3]; }
    const float* GetCentro() const { return centro_; }
    const float* GetNormalFrente() const { return normalFrente_; }
    const float* GetNormalDorso() const { return normalDorso_; }
    uint32_t GetAnguloFrente() const { return anguloFrente_; }
    uint32_t GetAnguloDorso() const { return anguloDorso_; }
    float GetLongitudBase() const { return longitudBase_; }
    ElementoFachada* GetMapa() const { return mapa_.get(); }
    bool IsZonaSelCrece() const { return zonaSelCrece_ != 0; }
    bool IsPequenia() const { return pequenia_ != 0; }

    void GetBase3D(float* izq, float* der) const;
    void GetBase2D(float* izq, float* der) const;
    void GetVectorBase(float* v) const;
    float GetAlturaBase(float t) const;
    void DesplazaAlFrente(const float* desde, float* hasta) const;
    int32_t GetNumConexionesIzq() const { return int32_t(conexIzq_.size()); }
    int32_t GetNumConexionesDer() const { return int32_t(conexDer_.size()); }
    ConexionFachada* GetConexionIzq(int32_t i) { return &conexIzq_[size_t(i)]; }
    ConexionFachada* GetConexionDer(int32_t i) { return &conexDer_[size_t(i)]; }
    const ConexionFachada* GetConexionIzq(int32_t i) const { return &conexIzq_[size_t(i)]; }
    const ConexionFachada* GetConexionDer(int32_t i) const { return &conexDer_[size_t(i)]; }
    static ConexionFachada* FindConexionGemela(DescFachada* fachada, ConexionFachada* conexion, bool desdeIzq);
    bool EsConexionDer(const DescFachada* otra) const;
    int32_t GetNumElementos() const { return int32_t(elementos_.size()); }
    const ElementoSobreFachada* GetElemento(int32_t arista) const;
    const ElementoSobreFachada& GetElementoN(int32_t i) const { return elementos_[size_t(i)]; }
    const ElementoSobreFachada* FindElementoDeObjeto(const void* objeto) const;
    int AddBicho(Bicho* b);
    int QuitaBicho(Bicho* b);
    int32_t GetNumBichos() const { return bichos_.GetNumElementos(); }
    const ListaEnlazada<Bicho*>& GetBichos() const { return bichos_; }
    void ActualizaMarca();
    bool IsMarcaActual() const;
    int32_t GetMarca() const { return marca_; }
    void SetMarca(int32_t m) { marca_ = m; }
    // Sets or clears the active flag (FACHADA_ACTIVA).
    void SetMarcaPuerta(bool on) { flags = on ? (flags | FACHADA_ACTIVA) : (flags & ~FACHADA_ACTIVA); }
    bool IsPuntoEnFachada(const float* p) const { return mapa_ && mapa_->IsPuntoEnFachada(p); }

    // Climbing queries; points out are 12 in front of the wall unless said otherwise.
    void ProyectaPunto(const float* p, float* salida, bool forzado) const;
    int ProyectaSegmento(const float* desde, const float* hasta, float* salida) const;
    int BuscaPasoEsquina(bool derecha, const float* p, float* puntoAqui, float* puntoVecina, DescFachada** vecina,
                         bool* pasable, bool* pasado);
    int BuscaBordeVertical(const Bicho* b, const float* p, bool arriba, float* salida, int32_t* tipo,
                           const void** objeto, bool* alcanzado, bool* debajo) const;
    void AjustaPuntoElemento(const Bicho* b, const float* p, float* salida, int32_t* tipo, const void** objeto,
                             bool bajado) const;
    // Where b hangs for the point p and what takes it off the facade there: 1 over the fence on the
    // top edge, 2 onto its gutter cable, 3 out over the top, 0 for a plain point (no target).
    void CalculaSalida(const Bicho* b, const float* p, float* salida, int32_t* tipo, Bicho** valla, Cable** cable,
                       bool bajado) const;
    void GetBordeSobreBicho(const Bicho* b, float* salida) const;
    const ElementoSobreFachada* FindElementoEnFrente(const float* p, float* salida) const;
    // The cursor's view ray against the top edges and the base.
    bool IsSalidaBajoCursor(const Vec2& punto, const GEProyeccion& p) const;
    bool IsVallaBajoCursor(const Vec2& punto, const GEProyeccion& p) const;
    bool PickSobreFachada(const Vec2& punto, const GEProyeccion& p, float* salida) const;
    // The world point at height 100 under the screen point and the step to the one at -100.
    static void RayoVista(const GEProyeccion& p, const Vec2& punto, float origen[3], float paso[3]);
    // The line o + u d against the segment a..b, seen from above; t along the segment. False when
    // parallel.
    static bool CortaSegmentoRecta(const float* a, const float* b, const float* o, const float* d, float& t, float& u);
    // The first top edge the line crosses: its edge index (outline index - 2) and the crossing point
    // interpolated along the edge; -1 when none.
    int32_t PrimerBordeCruzado(const float* o, const float* d, float* cruce) const;
    // The first element on that edge; null for none.
    const ElementoSobreFachada* GetPrimerElemento(int32_t arista) const { return PrimerElemento(arista); }
    // The element kinds' heights below the top edge.
    static constexpr float kBajadaValla = 24.42f;
    static constexpr float kBajadaVallaSalida = 66.44f;
    static constexpr float kBajadaSalida = 44.29f;

    // BASE_INACCESIBLE, ESCALABLE, CRAMPEABLE and the in-play bit.
    uint32_t flags = 0;

private:
    struct Pendiente {
        std::string nombre;
        int32_t abertura = -1;
    };

    int LeeLados(const NodoMsb* nodo);
    int LeeConexiones(const NodoMsb* lado, std::vector<ConexionFachada>& conex);
    int LeeElementos(const NodoMsb* nodo);
    int LeeAberturas(const NodoMsb* nodo);
    int AberturaPendiente(const char* nombre, bool baja, const float* supIzq, const float* infDer);
    const ElementoSobreFachada* PrimerElemento(int32_t arista) const;
    float BajadaElemento(const ElementoSobreFachada* e, const Bicho* b, float z) const;
    int SerializaConexiones(int grabar, std::vector<ConexionFachada>& conex, uint32_t cuenta, StreamGrabacion* s);

    uint8_t cargada_ = 0;
    int32_t identificador_ = -1;
    int32_t grupo_ = -1;
    int32_t escenario_ = 0;
    std::vector<float> puntos_;
    float centro_[3] = {};
    float normalFrente_[2] = {};
    float normalDorso_[2] = {};
    uint32_t anguloFrente_ = 0, anguloDorso_ = 0;
    float longitudBase_ = 0;
    std::vector<ConexionFachada> conexIzq_, conexDer_;
    std::unique_ptr<ElementoFachada> mapa_;
    ListaEnlazada<Bicho*> bichos_;
    std::vector<Pendiente> pendientes_;
    int32_t marca_ = 0;
    std::vector<ElementoSobreFachada> elementos_;
    uint8_t reservado_ = 0;
    uint8_t zonaSelCrece_ = 0;
    uint8_t pequenia_ = 0;
};
