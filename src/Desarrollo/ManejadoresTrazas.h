// The overlay handlers of the table, and the page builders they print, which tests read directly.
#pragma once

#include "Desarrollo/TablaTrazas.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/Cable.h"
#include "utils/ListaEnlazada.h"
#include "Juego/Mundo/Mundo.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class AristaPoligono;
class EstadisticasSonido;
class Explosion;
class GestorDirectInput;
class LineaRoce;
class Poligono2D;
class Transfer;
class ListaGrafosManiobras;
struct PiezaVista;
struct Ruido;
class MapaInvasion;
class Bicho;
struct Vec3;
class GEAreaDibujo;
struct EstadisticasMemoria;
struct InfoCursorMundo;
class Sector;
class TablaSectores;
class Visor;
struct CachePoligono;
struct CamaraTraza;

// Sector overlays.
void TrazaSectores(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaSectoresId(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaSectores3D(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaOclusores(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaObjetosEscena(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// V6: a page of zones (six, or one with option 3); option 1 advances, option 2 shows the sector's
// own zones instead of the map's.
void TrazaZonasSectores(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
int32_t AvanzaPaginaZonasTraza(int32_t inicio, int32_t largo, int32_t total);
int32_t GetInicioPaginaZonasTraza(int32_t fisicas);
// The array's polygons of the zone filled in colour row fila (modulo 6); unless hecho, the label at
// the mean of their centres, which sets hecho.
void DibujaZonaTraza(GEAreaDibujo& area, const CamaraTraza& camara, const std::vector<CachePoligono>& registros,
                     int32_t zona, int32_t fila, const char* etiqueta, bool& hecho);
void TrazaZonas3D(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaRejillaHash(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// One floor polygon: posts in cyan, the edge at its own level in red and at the neighbour's in
// green (swapped where the neighbour lies higher), filled when relleno is not 0; nothing when its
// centre is off the surface grown by its radius.
void DibujaPoligonoSueloTraza(GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r, uint16_t relleno);
// V0 over a sector: every polygon of both arrays, then the bounding box.
void DibujaSectorTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Sector& sector,
                       const std::vector<CachePoligono>& registros1, const std::vector<CachePoligono>& registros2);

// Character overlays.
void TrazaTokensBichos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// The token class chosen by options 1-4 (the highest set wins); clears them. The class persists.
int32_t ActualizaClaseTokensTraza(int32_t& opciones);
int32_t GetClaseTokensTraza();
void SetClaseTokensTraza(int32_t clase);

// V9: an X at the reference point of every window and door of the viewer's scenario.
void TrazaVentanasPuertas(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// A window's or door's reference point and scenario from its kind data; false for anything else.
bool GetPuntoVentanaPuertaTraza(const Bicho& b, Vec3& punto, int32_t& escenario);

// V37: rays at the four quarter turns (200 pixels, labelled at 225) and the three axes (150,
// labelled at 175) from the world point at the viewer's centre.
void TrazaCoordenadas(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaCoordenadasTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Vec3& centro);

// An X 20 pixels wide at the point in colour 1 and, with linea, a line to 100 units above it in
// colour 2.
void DibujaMarcaTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Vec3& p, uint16_t color1, uint16_t color2,
                      bool linea);
// V51: the clipboard marker, in white, when it lies in the viewer's scenario. Nothing sets it yet.
struct MarcaPortapapelesTraza {
    float punto[3] = {};
    int32_t escenario = -1;
};
extern MarcaPortapapelesTraza g_MarcaPortapapelesTraza;
void TrazaMarcaPortapapeles(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V50: a white marker at every exit point on the viewer's sector, numbered by its place in the
// world's whole list.
void TrazaPuntosSalida(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaPuntosSalidaTraza(GEAreaDibujo& area, const CamaraTraza& camara,
                             const std::vector<Mundo::PuntoSalida>& puntos, const Sector* sector);

// World object overlays. V19-V21: the scene view's volume, object-order and mask layers.
void TrazaVolumenesEscenario(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaVolumenesDinamicos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TrazaMascaras(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// V23: the active noises of the viewer's scenario: their reach, a mark and their kind.
void TrazaSonidosLogicos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaRuidosTraza(GEAreaDibujo& area, const CamaraTraza& camara, const std::vector<Ruido*>& ruidos);
// V24: the physical sound manager's looped sounds.
void TrazaSonidosFisicosBuclados(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// V32: the explosions on the sector, as cylinders of their radius and vertical reach.
void TrazaExplosionesLogicas(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaExplosionesTraza(GEAreaDibujo& area, const CamaraTraza& camara, ListaEnlazada<Explosion*>& explosiones,
                            const Sector* sector);
// V33: the view indicator's pieces filled by band, with its counts.
void TrazaQuesitosVista(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaPiezasVistaTraza(GEAreaDibujo& area, const CamaraTraza& camara, std::span<const PiezaVista> piezas,
                            int32_t oclusoresSector, int32_t oclusoresPared, int32_t proyecciones);
// V40: the cables of the viewer's scenario: posts, spans and the line through what hangs on them.
void TrazaCables(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaCableTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Cable& cable);
// The characters hanging on a cable put in the cable's order.
void OrdenaBichosCableTraza(std::vector<Bicho*>& bichos);
// The hanging line of a two-node cable: from the first hanging point round each character to the
// second.
std::vector<Vec3> PuntosCableTraza(const Cable::Nodo& n0, const Cable::Nodo& n1, const std::vector<Bicho*>& bichos);

// Second-group viewer overlays. V38: the scenario's names, the view's offsets, zoom, angles and
// turn centre (only the names with option 1), the turn pivots and the correspondence.
struct DatosCamaraEscenarioTraza {
    const char* nombre = nullptr; // null: no scenario shown
    const char* fichero = nullptr;
    int32_t indice = -1;
    float offset[2] = {}, offsetCamara[2] = {};
    float zoom = 1.0f;
    uint32_t giro = 0, inclinacion = 0;
    float centroGiro[3] = {};
    // A 3D scenario whose description forbids the first-person camera.
    bool noMirarSubjetiva = false;
};
std::vector<LineaTraza> LineasCamaraEscenarioTraza(const DatosCamaraEscenarioTraza& d, int32_t opciones);
void TrazaCamaraEscenario(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// V41: the positions on the sector: circle and heading; option 2 their zones, option 1 their
// names, each on a dotted post.
void TrazaPosiciones(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaPosicionesTraza(GEAreaDibujo& area, const CamaraTraza& camara,
                           const std::vector<const Transfer*>& posiciones, const Sector* sector, int32_t opciones);
// V42: the static sound manager's timing statistics (made on first use); with Ctrl held, 1-3
// choose the table, G the history and C the slowest.
void TrazaSonidosTardones(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void TeclasEstadisticasSonidoTraza(EstadisticasSonido& e, bool (*pulsada)(uint32_t));
// V43: the front and rear run-over warning zones of the motors that keep them, as boxes 50 high.
void TrazaZonasAvisoAtropello(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaZonaAvisoTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Poligono2D& zona, float z);
// V44: the body circles that walking characters keep apart: around the point the circle's
// distance ahead of each shown pedestrian, a 20-vertex circle of its radius and an X.
void TrazaZonasChoquePeatones(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaZonaChoquePeatonTraza(GEAreaDibujo& area, const CamaraTraza& camara, const float pos[3], uint32_t angulo,
                                 float radio, float distancia);
// V45: the lit areas of the scenario's lights, their names and aims, by options.
void TrazaZonasLuz(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// V52: the world's active collision lines, in white; the list is held for the walk.
void TrazaLineasColision(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaLineasColisionTraza(GEAreaDibujo& area, const CamaraTraza& camara, ListaEnlazada<LineaColision*>& lineas);
// V53: the scenario's vehicle friction lines with their normals and the turn they allow.
void TrazaLineasRoce(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaLineasRoceTraza(GEAreaDibujo& area, const CamaraTraza& camara, const std::vector<LineaRoce>& lineas);
// V56: the scenario's explosion detectors: name and volume.
void TrazaDetectoresExplosion(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// Path overlays.
void TrazaCacheBuscador(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
std::vector<LineaTraza> LineasCacheBuscador(const TablaSectores* tabla);
// V25: the live path requests of listed characters, the route-node walks and the path actions.
void TrazaBuscadorCaminos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaPeticionesCaminoTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Sector* sector);
void DibujaRutasNodosTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Sector* sector);
void DibujaAccionesCaminoTraza(GEAreaDibujo& area, const CamaraTraza& camara);
// V34: the segment network of the viewer's scenario. The first group's curves dropped onto the
// floor are kept, made anew after a restart (the tick goes back) or for another mission.
struct CacheRailesTraza {
    bool existe = false, reconstruir = false;
    std::vector<std::vector<Vec3>> puntos;
    uint32_t tick = 0;
    char mision[32] = {};
    void Actualiza(const ListaGrafosManiobras& grafos, uint32_t tick, const char* mision);
    void Libera();
};
extern CacheRailesTraza g_CacheRailesTraza;
void TrazaRailes(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaRailesTraza(GEAreaDibujo& area, const CamaraTraza& camara, const ListaGrafosManiobras& grafos,
                       const TablaSectores& tabla, CacheRailesTraza& cache);
// V35: the invasion map's edges whose ends lie in the sector, coloured by their timers, and the
// nodes' tokens.
void TrazaMapaInvasion(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
void DibujaMapaInvasionTraza(GEAreaDibujo& area, const CamaraTraza& camara, const MapaInvasion& mapa,
                             const Sector* sector);

// Bone traces.
void TrazaHuesos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// Screen pages.
// S4: the sound device's page, then the streams' (option 1) or the sound data's (option 2 lists
// the sounds, at the overlay's text offset).
void TrazaSonidosFisicos(int32_t valor, GEAreaDibujo& area, int32_t id);
// S9: the input devices read directly.
void TrazaDirectInput(int32_t valor, GEAreaDibujo& area, int32_t id);
std::vector<LineaTraza> LineasDirectInputTraza(GestorDirectInput* gestor);
void TrazaInfoCursorMundo(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaMemoria(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaFpsRed(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaJoystick(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaGanchoPantalla(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaEscenarios(int32_t valor, GEAreaDibujo& area, int32_t id);
// The scenarios drawn this frame, and the loaded ones with their unload countdown in columns.
std::vector<LineaTraza> LineasEscenariosTraza(const std::vector<std::string>& pintandose,
                                              const std::vector<std::pair<std::string, int32_t>>& cargados);
// The cursor page and its parts; the wall text holds at most 255 bytes, cut between characters.
std::string TextoInfoCursorMundo(const InfoCursorMundo& info);
std::string TextoFlagsPoligonoTraza(uint32_t flags);
std::string TextoTerrenoTraza(uint8_t tipoSuelo, uint8_t terreno);
std::string TextoParedTraza(const AristaPoligono* arista, float z);
// Appends t while s is shorter than limite bytes, cut to fit between UTF-8 characters.
void AnadeAcotado(std::string& s, const char* t, size_t limite);
std::vector<LineaTraza> LineasMemoria(const EstadisticasMemoria& e, float tiempoFrame, float tiempoDibujo);
void TrazaFps(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaEstadisticaTiempos(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaNada(int32_t valor, GEAreaDibujo& area, int32_t id);
void TrazaDificultad(int32_t valor, GEAreaDibujo& area, int32_t id);
struct DatosFps {
    float fps = 0, msFrame = 0;
    int32_t vuelta = 0;
    const char* version = "";
    bool adaptativo = true;
    float dibujosPor25 = 25.0f, intervaloSalto = 25.0f;
};
std::vector<LineaTraza> LineasFps(const DatosFps& d, int32_t alto);
std::vector<LineaTraza> LineasDificultad(int32_t dificultad);
