// One scenario of a mission: how its place is shown (picture or 3D background, water, views,
// cameras, colours, weather, shadows), how it meets other scenarios, and the walkable-world data
// read with it (currents, friction lines, points of interest). Scenario i is sector i.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/LineaRoce.h"
#include "utils/ListaEnlazada.h"
#include "utils/Poligono2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AmbienteTormenta;
class Bicho;
class GEEscena;
class GEProyeccion;
class GestorEscenarios;
class NodoMsb;
class PoligonoSuelo;
class Sector;
class StreamGrabacion;
struct Ruido;

struct Correspondencia {
    enum { NINGUNA = 0, PUNTUAL = 1, CAJA = 2, SINCRONA = 3 };

    bool IsValida() const { return tipo != NINGUNA; }
    // The point of this scenario seen from outside; pivote is the scenario's turn pivot.
    void GetPunto(const float q[3], float out[3]) const;
    void CalculaPunto(const float pivote[3], float out[3]) const;

    int32_t tipo = NINGUNA;
    float p0[3] = {}, p1[3] = {}, d[3] = {}, s[3] = {}, e[3] = {};
};

struct ZonaBuceo {
    int32_t zona = -1;
    int32_t escenario = -1;
    int32_t destino = -1;
};

struct ZonaCamaraAutomatica {
    int32_t zona = -1;
    int32_t escenario = 0;
    int32_t travelling = 0;
    float giro = 0, inclinacion = 40.0f, zoom = 1.0f;
    float pos[3] = {};
    float escala = 1.0f;
};

struct VelocidadAgua {
    int32_t vista = 0;
    std::string malla;
    float velocidad[2] = {};
};

struct RestriccionVista {
    // Whether a point of an additional scene shows in the view through the projection.
    bool Admite(const float p[3], const GEProyeccion* proyeccion, int32_t vista) const;

    uint8_t angulosFijados = 0;
    uint32_t angulo0 = 0, angulo1 = 0;
    uint8_t rectaFijada = 0;
    float recta[2][2] = {};
    uint8_t rangoFijado = 0;
    uint8_t zonaDecide = 0;
    float zMin = 0, zMax = 0;
    std::unique_ptr<Poligono2D> zonas[4];
};

struct EscenarioAdicional {
    int32_t escenario = -1;
    std::unique_ptr<RestriccionVista> restriccion;
    // The link the scenario's scene shows the additional scene through, once both scenes are ready.
    std::unique_ptr<EnlaceEscenarios> enlace;
};

struct ContornoVista {
    int32_t vista = 0;
    std::unique_ptr<Poligono2D> poligono;
};

struct PresetCamara {
    float zoom = 1.0f, inclinacion = 40.0f;
};

struct EscenarioResonante {
    int32_t escenario = -1;
    std::string nombre; // until resolved
};

struct LineaRio {
    std::vector<std::array<float, 3>> puntos;
};

struct PivoteCamara3D {
    enum { NINGUNO = 0, TIENDE_A_POSGIRO = 1, LIMITE_CIRCULAR = 2, POLILINEA = 3 };
    int32_t tipo = NINGUNO;
    float valor = 0;
    std::vector<std::array<float, 3>> puntos;
};

using Caja3D = std::array<std::array<float, 3>, 8>;

struct ControladorLimites3D {
    int32_t estandar = 0;
    std::unique_ptr<Caja3D> limite, zoomMaximo;
    std::unique_ptr<PivoteCamara3D> pivote;
};

class Escenario {
public:
    enum { TIPO_2D = 0, TIPO_3D = 1 };
    enum { MODO_NORMAL = 0, MODO_NOCHE = 1, MODO_SEPIA = 2, MODO_COLORIZE = 3 };
    enum { AGUA_NINGUNA = 0, AGUA_ABSOLUTA = 1, AGUA_SOBRE_SUELO = 2 };
    // Graphics state bytes.
    enum { GR_VISTO = 0, GR_VISTO2 = 1, GR_CARGADO = 2, GR_DESCARGA_PENDIENTE = 3 };
    static constexpr int32_t kMaxCambiosColor = 8;
    static constexpr int32_t kMaxZonasSombra = 2;
    static constexpr float kSinPosGiro = 3.4028235e38f;

    Escenario();
    ~Escenario();
    Escenario(const Escenario&) = delete;
    Escenario& operator=(const Escenario&) = delete;

    void Limpia();
    void Init(const char* nombre);
    // Reads the scenario from its node; especial is the matching special node (or null). 0 when
    // the record is initialised.
    int Load(GestorEscenarios* gestor, const NodoMsb* nodo, const char* directorio, int32_t indice,
             const NodoMsb* especial);
    void Libera();
    void Destruye();
    // Whether the reading stopped at a failure (the record stays usable).
    bool HuboFallo() const { return fallo; }

    // Run-time operations.
    float GetZSuperficie(const PoligonoSuelo* p, const float punto[3]) const;
    bool TienePosGiro() const;
    int FindVistaPorAngulo(float grados) const;
    const Poligono2D* FindContorno(int32_t vista) const;
    bool FindZonaCamaraAutomatica(const PoligonoSuelo* p, int32_t* zona, int32_t* travelling, float* giro,
                                  float* inclinacion, float* zoom, float punto[3], float* escala) const;
    float DistanciaRio(const float punto[3], float cercano[3]) const;
    void MuestraBloque(const char* nombre);
    void OcultaBloque(const char* nombre);
    void BloqueSinZBuffer(const char* nombre);
    void AplicaBloquesPendientes();
    int32_t FindObjetoEscena(const char* nombre) const;
    void SetBloqueEncendido(int32_t bloque, bool encendido);
    void CargaFondo3D();
    void CargaFondo3DSiFalta();
    void DescargaFondo3D();
    void AddVentana(Bicho* b);
    void QuitaVentana(Bicho* b);
    void AddValla(Bicho* b);
    void AddPuerta(Bicho* b);
    void QuitaPuerta(Bicho* b);
    void ResuelveResonantes();
    // Copies the noise into the world's noise manager at the centre of the first floor polygon
    // of each resonant scenario that has one. The number of copies made.
    int PropagaRuido(const Ruido& r);
    // The first floor polygon of scenario `indice` and its centre; null when the scenario has no
    // built sector. Where a noise echoes in a resonant scenario.
    static PoligonoSuelo* PoligonoCentral(int32_t indice, float centro[3]);
    void SetCorrienteDesdePunto(const char* zona, const float punto[3], float velocidad);
    void SetCorrientesLineas(const NodoMsb* nodo);
    // The sector of this scenario (by index), null without one.
    Sector* GetSector() const;
    // Whether sprite shadows take their lit form outside (false) or inside (true) the
    // alternative shadow zones.
    bool IsSombraConLuz(bool enZonas) const;
    // Marks the sector's wall edges with this scenario's two wall switches and chains them.
    void MarcaMuros();

    // Two-way save. 0, or 1 on failure (the record is then released).
    int Serializa(int grabar, StreamGrabacion& s);
    int SerializaCola(int grabar, StreamGrabacion& s);

    Correspondencia correspondencia;
    ListaEnlazada<Bicho*> ventanas, vallas, puertas;
    std::vector<int32_t> bloquesEncendidos;
    int32_t indice = 0;
    int32_t padre = -1;
    char musica[32] = {};
    uint32_t colorVistaAleman[3] = {};
    uint8_t colorVistaAlemanFijado[3] = {};
    uint32_t colorVistaAliado[3] = {};
    uint8_t colorVistaAliadoFijado[3] = {};
    uint8_t colorBurbujas[6] = {};
    uint32_t colorFondo = 0;
    uint8_t aguaDeformable = 0;
    std::unique_ptr<GEEscena> escena;
    int32_t tipo = TIPO_2D;
    std::string nombre, ficheroAgua, paletaAguaNoche, ficheroSuperbitmaps, directorio, ficheroImagen;
    // Which texts are present (a null text saves as absent).
    uint8_t hayTexto[6] = {};
    uint8_t iniciado = 0;
    int32_t destinoBuceo = -1, destinoSalidaBuceo = -1;
    float zSuperficie = 0;
    float zoomBase = 1.0f;
    std::vector<VelocidadAgua> mallasAgua;
    std::vector<LineaRoce> lineasRoce;
    std::vector<ContornoVista> contornos;
    int32_t camaraDefecto = 1;
    uint8_t sonidoPasosAmplio = 0;
    float alturaVisionDummys[4] = {};
    // The reach factors of a vision looking out of a window of levels 0 to 3.
    float pasosZoom[4] = {};
    float posDefecto[3] = {};
    float posGiro[3] = {};
    int32_t limite3D = 1;
    std::vector<ZonaBuceo> zonasBuceo;
    std::vector<ZonaCamaraAutomatica> zonasCamara;
    std::vector<PresetCamara> camaras;
    uint8_t colorSombra[3] = {}, colorSombraAlternativo[3] = {};
    float anguloSombra = 160.0f, elongSombra = 0.5f;
    int32_t numZonasSombra = 0;
    int32_t zonasSombra[kMaxZonasSombra] = {-1, -1};
    // Shadow light flags ("LUCES_SOMBRA", then "LUCES_SOMBRA_ALTERNATIVA" for the alternative shadow
    // zones): a set flag of a group gives sprites' shadows their lit form there.
    uint8_t lucesSombra[6] = {};
    int32_t modoVisual = MODO_NORMAL;
    uint8_t paredesFinalMundo = 0, paredesGolpeables = 0;
    uint8_t frio = 0, nevando = 0, lloviendo = 0;
    int32_t primerTickLluvia = -1;
    uint8_t meteoEnBriefing = 0;
    std::unique_ptr<AmbienteTormenta> ambiente;
    std::vector<EscenarioAdicional> adicionales;
    int32_t contadorRetencion = 0;
    int32_t retenciones = 0;
    uint8_t estadoGraficos[4] = {};
    uint32_t mascaraVolumenes = 0;
    uint8_t prismaticos = 0;
    uint8_t curvaAmbienteAgua = 1;
    std::vector<EscenarioResonante> resonantes;
    int32_t modoSuperficie = AGUA_NINGUNA;
    std::vector<LineaRio> rios;
    std::unique_ptr<ControladorLimites3D> limites;
    uint64_t bloquesVisibles = ~uint64_t(0);
    uint64_t bloquesSinZ = 0;
    std::vector<std::array<char, 32>> pendientesMostrar, pendientesOcultar, pendientesSinZ;
    std::vector<PosMundo> puntosInteresantes;
    uint32_t flags = 0;
    std::vector<int32_t> cambiosNoAfectanAgua;
    int32_t numCambiosAplicados = 0;
    int32_t cambiosAplicados[kMaxCambiosColor] = {};

    // Hands the water meshes' speeds ("SPEEDAGUA") to the scene's water of their views.
    void PasaMallasAEscena();

private:
    GestorEscenarios* gestor_ = nullptr;
    bool fallo = false;

    int LeeEscena(bool nocturno);
    int LeeAdicional(const NodoMsb* n, EscenarioAdicional& a);
    void LeeCorrespondencia(const NodoMsb* n);
    int LeeLimites(const NodoMsb* n);
    void LeeLineasRoce(const NodoMsb* n);
    // 0, or what the scene load gave: 2 for a scene file that is there but cannot be used.
    int CreaEscena();
    void EnviaMascaras();
    void AddPendiente(std::vector<std::array<char, 32>>& lista, const char* nombre);
    bool FondoEsPropio() const;
    int SerializaCorrientes(int grabar, StreamGrabacion& s);
    int SerializaHuellas(int grabar, StreamGrabacion& s);
};
