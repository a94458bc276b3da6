// The world of the running mission: the queued lists through which characters are registered and
// grouped, the look-ups that honour queued commands, and the managers reached through it. The lists
// do not own what they hold; the entes, lights, cables, facades and objects are still plain lists.
#pragma once

#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Mundo/ListaDiferida.h"
#include "Juego/Mundo/ListaDoble.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/ObjetosMundo/ListaOlores.h"
#include "utils/ListaEnlazada.h"
#include "utils/ListaEnlazadaObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Bicho;
class AnimadorEscenario;
class Escenario;
class NodoMsb;
class Cable;
class StreamGrabacion;
class DescFachada;
class ParedGolpeableDesc;
class Dummy;
struct PuntoManejo;
class Ente;
class Explosion;
class BalaExplosiva;
class EfectoMundo;
class EfectoPuntual;
class Farola;
class GestorDetectoresExplosion;
class ZonaPuerta;
class AnimadorEscenario;
class GEBibliotecaModelos;
class GECargadorDinamico;
class GestorEscenarios;
struct GestoresMapa;
class GestorNombres;
class GestorPuertas;
class GestorRuidos;
class GestorSndFis;
class GrafoManiobras;
class ListaGrafosManiobras;
class LuzDinamica;
class MapaInvasion;
class Mision;
class ObjetoMundo;
class PoligonoSuelo;
class Rastro;
class AmbientesEscenarios;
class CargadorSectores;
class Referenciable;
class TablaBichos;
class TablaEntes;
class VolumenEspecial;
struct ResultadoContacto;

class Area;
struct PasoValla;
struct LineaArea;
class AristaPoligono;
class PoligonoSuelo;
class Sector;
class TablaSectores;

// The character's list-flags bits, one per category list.
enum ListaCategoria : uint16_t {
    LISTA_SELE = 0x1,
    LISTA_SELP = 0x2,
    LISTA_VISI = 0x4,
    LISTA_CHOC = 0x8,
    LISTA_OCLU = 0x10,
    LISTA_ESQU = 0x20,
    LISTA_EJEC = 0x40,
    LISTA_FLAS = 0x80,
    LISTA_FLAE = 0x100
};

// A collision line of the world's list: active or not, between two points.
struct LineaColision {
    bool activa = false;
    float extremos[2][3] = {};
};

// The character's world flags.
constexpr uint16_t FL_BICHO_REGISTRADO = 0x1;
constexpr uint16_t FL_BICHO_A_BORRAR = 0x4;

class Mundo {
public:
    static constexpr int kNumCategorias = 9;

    Mundo();
    ~Mundo();
    Mundo(const Mundo&) = delete;
    Mundo& operator=(const Mundo&) = delete;

    // Results: 0 when the operation did its work, 1 when refused or nothing to do.
    // Registers a character: a queued addition to the character list.
    int AddBicho(Bicho* b);
    // Joins (leaves) the category lists of the mask's bits; the third argument is ignored.
    int AddBichoAListas(Bicho* b, uint32_t mascara, int = 0);
    int QuitaBichoDeListas(Bicho* b, uint32_t mascara, int = 0);
    // Queues an addition unless the character is effectively in the list: 1 when it is.
    static int EncolaAlta(Bicho* b, ListaDiferida<Bicho*>& lista);
    // Queues a removal: 1 when the queue refused it.
    static int EncolaBaja(Bicho* b, ListaDiferida<Bicho*>& lista);
    int AddBichoFlash(Bicho* b);
    // One queued removal per occurrence among the flashing list's members.
    int QuitaBichoFlash(Bicho* b);
    // Schedules a registered character for deletion by BorraBichosPendientes.
    int AddBichoABorrar(Bicho* b);
    void BorraBichosPendientes();
    void AplicaColas();
    void ResetMarcasBichos();
    // Deletes every registered character (apply, delete each member, clear).
    void BorraBichos();
    // A registered character destroyed outside the world: no list, queue or other character keeps it.
    void OlvidaBicho(Bicho* b);
    // Registers an ente in the entity list; BorraEntesPendientes deletes the scheduled ones.
    int AddEnte(Ente* e);
    void BorraEntesPendientes();
    // Posts an event for an ente or a character, delivered at the next tick's swap.
    void PostEvento(Referenciable* destino, int32_t codigo, intptr_t argumento) {
        eventos.Add(destino, codigo, argumento);
    }
    int AddBichoProximidad(Bicho* b);
    // Marks each sector's zones that hold characters of each side (tick step).
    void ActualizaZonasOcupadas();
    // Advances the character search mark (restarting it after -1); the mark to stamp visits with.
    int32_t NuevaMarcaBusquedaBichos();
    // Advances the facade visit mark (restarting it and clearing every facade's after -1).
    int32_t NuevaMarcaFachadas();

    // Dummies: 0 when done, 1 when refused.
    int AddDummy(Dummy* d);
    int ActivaDummy(Dummy* d);
    int DesactivaDummy(Dummy* d);
    // Applies the dummy queue, frees every member, then empties both dummy lists.
    void BorraDummies();
    // Honouring the dummy list's queue; null if none.
    Dummy* FindDummy(const char* nombre) const;
    Dummy* FindDummyDeBicho(const Bicho* b) const;
    // The handling point the entity owns: the one its dummy in the world carries; null without.
    PuntoManejo* FindPuntoManejo(const Bicho* dueno) const;

    // Characters that block movement while they stand (doors, vehicles...).
    int AddObstaculoDinamico(Bicho* b);
    int QuitaObstaculoDinamico(Bicho* b);
    int AddObstaculoDinamicoGrid(Bicho* b);

    // Geometry queries (MundoAproximacion.cpp). Approach points of an edge for a character at p:
    // 0 with the point, its polygon and the facing angle (when asked), 1 on failure.
    int GetPuntoArista(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono, uint32_t* angulo);
    int GetPuntoAristaLejano(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono,
                             uint32_t* angulo);
    // The point beyond a passage edge whose twin is a door edge, on the door's side.
    int GetPuntoPasoPuerta(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono,
                           uint32_t* angulo);
    // Characters (and their active dummies) of the camera's scenario in front of it.
    void FindBichosEnVista(std::vector<Bicho*>& bichos, std::vector<Dummy*>& dummies, const float camara[3],
                           const PoligonoSuelo* poligonoCamara, uint32_t direccion, uint32_t mascara);
    // What the actor may aim at: the characters of its scenario whose class word A shares a bit with
    // the mask, and their active dummies in that scenario, each within 90 degrees of the actor's
    // facing up to 70 units away and within 45 degrees farther (no distance limit). The actor
    // itself is left out, and a character in both category lists is taken once.
    void FindObjetivosEnAngulo(std::vector<Bicho*>& lista, std::vector<Dummy*>& listaDummies, const Bicho* actor,
                               uint32_t mascara);
    // Ladders and hooks placed at an edge: 0 when the events went to the ladder or hook, 1 when a
    // check failed. The records live for the call only; a ladder hears the far side's edge and the
    // meeting point at the far side's height (ArgsEscalaPared).
    struct ColocacionGancho {
        AristaPoligono* arista = nullptr;
        float punto[3] = {};
    };
    static constexpr int32_t kEventoEscalaEnArista = 62;
    static constexpr int32_t kEventoEscalaColocada = 65;
    static constexpr int32_t kEventoGanchoEnArista = 68;
    static constexpr int32_t kEventoGanchoColocado = 71;
    static constexpr int32_t kEventoGanchoColocado2 = 72;
    int ColocaEscalaArista(AristaPoligono* e, bool calculaPaso, Bicho* bicho, Bicho* escala, const float p[3]);
    int ColocaGanchoArista(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3]);
    int ColocaGanchoArista2(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3]);
    // Ladders and hooks at a window, and taken up again (ladder or hook type data, DatosAcceso).
    static constexpr int32_t kEventoEscalaEnVentana = 63;
    static constexpr int32_t kEventoEscalaRecogida = 64;
    static constexpr int32_t kEventoGanchoEnVentana = 69;
    static constexpr int32_t kEventoGanchoRecogido = 70;
    int ColocaEscalaVentana(Bicho* bicho, Bicho* ventana, Bicho* escala);
    int RecogeEscala(Bicho* bicho, intptr_t, Bicho* escala);
    int RecogeEscala2(Bicho* escala, Bicho* bicho) { return RecogeEscala(bicho, 0, escala); }
    int ColocaGanchoVentana(Bicho* bicho, Bicho* ventana, Bicho* gancho);
    int ColocaGanchoVentana2(Bicho* bicho, Bicho* ventana, Bicho* gancho);
    int RecogeGancho(Bicho* bicho, intptr_t, Bicho* gancho);
    int RecogeGancho2(Bicho* gancho, Bicho* bicho) { return RecogeGancho(bicho, 0, gancho); }
    // Where a passage entity is used from, by its type data: the stored point, or the point
    // inside its outer edge. 0 with the point, polygon and angle (when asked), 1 on failure.
    int GetPuntoAccesoGuardado(const Bicho* b, float out[3], PoligonoSuelo** poligono, uint32_t* angulo);
    int GetPuntoAccesoPuerta(const Bicho* b, float out[3], PoligonoSuelo** poligono, uint32_t* angulo);
    // Where a hung hook's rope is reached from below: the point inside its wall edge on the foot's
    // side nearest to the foot. 1 without a hung hook, while it is kept busy, or with no point.
    int GetAccesoGancho(const Bicho* gancho, float out[3], PoligonoSuelo** poligono, uint32_t* angulo);
    // The characters of c's scenario within the radius that the masks select and that c faces or
    // touches; a character in both category lists is appended twice.
    void FindBichosEnCono(std::vector<Bicho*>& lista, Bicho* c, float radio, uint32_t m1, uint32_t m2, uint32_t m3);
    // The characters of the sector's obstacle grid in the cells the segment crosses, each once.
    void FindBichosEnSegmento(const float p0[3], const float p1[3], int32_t sector, std::vector<Bicho*>& lista);
    // Appends the walkers of the scenario's character grid in the cells the segment (x, y) crosses,
    // marking each with the visit stamp; one already marked is skipped.
    void RecogeBichosSegmento(const float p0[2], const float p1[2], int32_t escenario, uint32_t marca,
                              std::vector<Bicho*>& lista);
    // Standing points of the fences (of the camera's scenario, near its height) and of the facades
    // of that scenario that the camera's facing region meets within the range (MundoCamara.cpp).
    void FindObjetosVisiblesCamara(std::vector<ResultadoContacto>& lista, const float camara[3],
                                   const PoligonoSuelo* poligonoCamara, uint32_t angulo, float alcance);
    void FindObjetosVisiblesCamara2(std::vector<ResultadoContacto>& lista, const float camara[3],
                                    const PoligonoSuelo* poligonoCamara, uint32_t angulo, float alcance);

    // The category list of one list-flags bit; null for anything else.
    ListaDiferida<Bicho*>* GetListaCategoria(uint32_t bit);

    // The character with that token name (any case), honouring queued commands; null if none.
    Bicho* FindBicho(const char* nombreToken, int flag = 0) const;
    Ente* FindEnte(const char* nombre) const;
    // The ente of that name, else the character, else null.
    Referenciable* FindEnteOBicho(const char* nombre) const;
    // The character of that name, and only when there is none the ente; the other out is null.
    void FindBichoOEnte(const char* nombre, Bicho** bicho, Ente** ente) const;
    // The dynamic light with that name (any case).
    LuzDinamica* FindLuz(const char* nombre) const;
    Cable* FindCable(const char* nombre) const;
    DescFachada* FindDescFachada(int32_t id) const;
    // The first area whose name is exactly that.
    Area* FindArea(const char* nombre) const;
    // The hittable wall whose name, cut to 31 characters, is the one given.
    ParedGolpeableDesc* FindParedGolpeable(const char* nombre) const;
    ObjetoMundo* FindObjetoClave(int32_t clave) const;
    // Line objects (ropes between two points), not owned, found by identifier by the line areas
    // on a restore. A line taken away is also dropped by the areas that held it.
    void AddLinea(LineaArea* l);
    void QuitaLinea(LineaArea* l);
    LineaArea* FindLinea(int32_t id) const;
    // The owned object whose owner is that character.
    ObjetoMundo* FindPorDueno(const Bicho* dueno) const;
    // The element of a named list whose name is exactly that text.
    ObjetoMundo* FindElementoNombrado(const char* nombre) const;
    // The sector of that index; null without a table or when the index is not below the count.
    Sector* GetSector(uint32_t indice) const;
    // The sector of that name (any case); null if none.
    Sector* FindSector(const char* nombre) const;
    // The index of the scenario of that name (any case); -1 if none.
    int32_t FindIndiceEscenario(const char* nombre) const;

    // The side lists and the animated list (kept by Bicho::Activa and Bicho::Release) change
    // through queued commands; the queuing's result.
    int AddAliado(Bicho* b) { return EncolaAlta(b, aliados); }
    int QuitaAliado(Bicho* b) { return EncolaBaja(b, aliados); }
    int AddAleman(Bicho* b) { return EncolaAlta(b, alemanes); }
    int QuitaAleman(Bicho* b) { return EncolaBaja(b, alemanes); }
    int AddActivado(Bicho* b) { return EncolaAlta(b, animados); }
    int QuitaActivado(Bicho* b) { return EncolaBaja(b, animados); }

    TablaSectores* GetTablaSectores() const { return tablaSectores; }
    MapaInvasion* GetMapaInvasion() const { return mapaInvasion; }
    ListaGrafosManiobras* GetGrafosManiobras() const { return grafosManiobras; }
    // The manoeuvre graph of that scenario, null when none.
    GrafoManiobras* GetGrafoManiobras(int32_t escenario) const;
    GestorRuidos* GetGestorRuidos() const { return gestorRuidos; }
    GestorSndFis* GetGestorSndFis() const { return gestorSndFis; }
    GestorNombres* GetGestorNombres() const { return gestorNombres; }

    // The mission's reading (MundoMision.cpp): 0 on success, 1 on failure with the world empty.
    int LoadMision(const NodoMsb* mision, const NodoMsb* base, const char* rutaBase);
    int LoadSectores(const NodoMsb* lista, const NodoMsb* lista2, const char* dir, const NodoMsb* especiales);
    static int LoadCabecera(CargadorSectores& cargador, const NodoMsb* lista, int32_t& indice, const char* dir,
                            const NodoMsb* especiales);
    int LoadEscenarios(const NodoMsb* lista, const NodoMsb* lista2, const char* dir, const NodoMsb* especiales);
    // The characters of a BICHOS list; with a holder, each goes to its compartment or its contents.
    int LoadBichos(const NodoMsb* nodo, Bicho* contenedor);
    // A character the reading does not keep leaves the world with everything it holds.
    void DescartaBicho(Bicho* b);
    // Discards the registered characters that the holder carries or is to seat.
    void DescartaContenidos(Bicho* contenedor);
    static bool FiltraDificultad(const NodoMsb* entrada);
    int LoadListasBicho(const NodoMsb* entrada, Bicho* b);
    int LoadEntes(const NodoMsb* nodo);
    int LoadCables(const NodoMsb* nodo);
    int LoadFachadas(const NodoMsb* nodo);
    int LoadParedesGolpeables(const NodoMsb* nodo);
    int LoadRailes(const NodoMsb* nodo);
    // Decorative effect objects (MundoChuminadas.cpp): made by class name, updated each tick and
    // deleted once finished. LoadChuminadas: 0, or 1 on an unknown class or a failed description.
    int LoadChuminadas(const NodoMsb* nodo);
    // The world owns the object from here on.
    void AddChuminada(AnimadorEscenario* a);
    void ActualizaChuminadas();
    // The wall-segment builder's pass over the characters outside ESQU, in list order; the dead
    // (state flag 0x1) are bodies that the living walk up to, not occupants.
    void ActualizaTramosPared();
    // A character that died or came back: the wall-segment builder drops or takes up its occupancy.
    void CambiaOcupanteMuerto(Bicho* b);
    void VaciaChuminadas();
    std::vector<AnimadorEscenario*> chuminadas;
    // The number the next decorative effect takes; 1 again when the world is emptied.
    int32_t siguienteIdChuminada = 1;
    // The unique names of what the world makes; started anew with each mission and saved.
    GeneradorNombres generadorNombres;
    // Reads the script groups from the mission's world node and starts them; desdePartida reads only
    // their definitions, for a saved game's block to restore into (the restore starts them).
    int LoadGruposScript(const NodoMsb* mision, bool desdePartida = false);
    void LoadFueraDeJuego(const NodoMsb* fuera);
    // The lost zones anew from their section; the reader's result.
    int LoadZonasPerdidas(const NodoMsb* seccion);
    // The section that failed the last read; empty after a good one.
    const char* GetSeccionFallida() const { return seccionFallida; }
    void PostCarga();

    // The tick and the draw hooks (MundoTick.cpp).
    void Actualiza();
    void ActualizaProyectiles();
    void ActualizaRuidosEscenarios();
    void ActualizaVisibilidad(bool forzar);
    // Asks the next tick to re-test both highlight groups (a load whose save holds no requests).
    void PideRecomprobacionVisibilidad();
    // The two re-test requests in a saved game: a byte each (0 or 1) for FLAS and FLAE. A load
    // restores them, so that the groups are tested when the unbroken game would have; 0, or 1 on
    // a damaged part.
    int SerializaRecomprobaciones(int grabar, StreamGrabacion* s);
    // Empties every sector's second character grid and enters the VISI characters on a polygon,
    // then the active dummies; notes the characters of the world's list it left out.
    void RellenaRejillasBichos();
    // The second grids still list the world's characters as the last refill placed them: no
    // other emptying since, and the world's list unchanged.
    bool RejillasAlDia() const { return rejillasLlenas && cambiosRejillas == bichos.miembros.GetCambios(); }
    // The stamp that the characters of the world's list entered by the last refill carry
    // (Bicho::selloRejilla), and the characters of the list with a collision volume it did not
    // enter, in the list's order.
    uint64_t GetSelloRejillas() const { return selloRejillas; }
    const std::vector<Bicho*>& GetFueraDeRejillas() const { return fueraDeRejillas; }
    // Every active dummy takes its light and brings its model to its place (tick step).
    void InsertaDummiesEnMundo();
    void PreparaDibujo();
    void TerminaDibujo();
    void LiberaSiCargado();
    void SetModoGestorEscenarios(uint8_t modo);
    // Clears marks and sets those of the scenarios the viewers show (nothing without viewers).
    void MarcaEscenariosEnVisores(std::vector<uint8_t>& marcas) const;

    // Life of the mission's world (MundoCiclo.cpp).
    void Reset();
    void PreparaMapa();
    void PreparaRestauracion();
    void Vacia();
    // Empties the lists that point at characters (categories, groups, obstacles, pending deletions).
    void VaciaListasBichos();
    void VaciaCables();
    void VaciaFachadas();
    // Goes before the facades and characters: areas point at them.
    void VaciaAreas();
    // Fence crossings for every fence of every scenario; 0.
    int CreaPasosVallas();
    // A fence area for every fence not carried by another entity.
    void CreaAreasVallas();
    // A climbable-wall area for every floor edge marked climbable (once for a wall marked on both
    // sides); an edge whose wall cannot be built is left out.
    void CreaMurosEscalables();
    // 1 when the character is no fence.
    int CreaPasosValla(Bicho* valla);
    // One side of a fence (1: the first-side byte's); false when no crossing is found.
    bool CalculaPasoValla(Bicho* valla, int lado, PasoValla& paso, PoligonoSuelo** acceso);
    void VaciaParedesGolpeables();
    bool IsCargado() const { return cargado != 0; }

    // Look-ups and registers (MundoRegistros.cpp).
    int32_t GetNumEscenarios() const;
    Escenario* GetEscenario(int32_t i) const;
    Escenario* FindEscenario(const char* nombre) const;
    GECargadorDinamico* GetCargadorEscenarios() const;
    const char* GetNombreEscenario(int32_t i) const;
    int32_t GetDestinoBuceo(int32_t i) const;
    // The scenario a diver on the polygon reaches: the destination of the last of its scenario's
    // dive zones that holds the polygon, else the scenario's own; -1 when none.
    int32_t GetDestinoBuceo(const PoligonoSuelo* poligono) const;
    int32_t GetDestinoSalidaBuceo(int32_t i) const;
    uint32_t GetColorVistaAlemanCerca(int32_t escenario) const;
    uint32_t GetColorVistaAlemanLejos(int32_t escenario) const;
    uint32_t GetColorVistaAlemanRangoFoco(int32_t escenario) const;
    uint32_t GetColorVistaAliadoCerca(int32_t escenario) const;
    uint32_t GetColorVistaAliadoLejos(int32_t escenario) const;
    uint32_t GetColorVistaAliadoRangoFoco(int32_t escenario) const;
    // Ropes are the keyed objects: the new one takes the largest key + 1 (0 for none).
    ObjetoMundo* CreaObjetoClave();
    int QuitaObjetosClave(int32_t clave);
    int SetTipoVisto(int32_t tipo);
    bool IsTipoVisto(int32_t tipo) const;
    int MarcaTipoVisto(int32_t tipo);
    void IniciaTiposVistos();
    // The warning areas: the new area's identifier; -1 without a polygon or while the list is
    // walked (no identifier is spent then).
    int32_t AddZonaAviso(int32_t sector, PoligonoSuelo* poligono, const float punto[3], float radio, int32_t valor);
    void QuitaZonaAviso(int32_t id);
    void VaciaZonasAviso();
    // Traces on the world's list, from explicit values or where the owner stands; null without
    // the list (or, for the second form, without an owner).
    Rastro* AddRastro(Bicho* dueno, const float (&pos)[3], PoligonoSuelo* poligono, int32_t valor1, int32_t valor2,
                      int32_t vida);
    Rastro* AddRastro(Bicho* dueno, int32_t vida);
    int AddObjetoAliado(void* objeto);
    int QuitaObjetoAliado(void* objeto);
    // The named object of a scenario's 3D scene: its index, -1 when none; switched on or off
    // (nothing for an invalid scenario or object).
    int32_t FindObjetoEscena(int32_t escenario, const char* nombre) const;
    void SetObjetoEscena(int32_t escenario, int32_t objeto, bool encendido);
    void SetObjetoEscenaPorNombre(int32_t escenario, const char* nombre, bool encendido);
    // Makes invisible the characters standing in the scenario's sector zone (by name or index),
    // and the active dummies whose character does.
    void OcultaBichosEnZona(int32_t escenario, const char* zona);
    void OcultaBichosEnZonaIndice(int32_t escenario, int32_t zona);
    // The per-scenario character lists: 0 when done; 1 when the world is not loaded, the
    // character is null or has no list, the list is walked or, for a removal, does not hold it.
    int AddBichoSector(Bicho* b);
    int QuitaBichoSector(Bicho* b);
    // The sectors' character grids: the obstacle grids (the run-over pass's walkers) emptied; the
    // second grids emptied, then filled with every registered character on a floor polygon and
    // with the active dummies.
    void VaciaRejillasObstaculos();
    void VaciaRejillasBichos();
    void LlenaRejillasBichos();
    void LlenaRejillasEntes();
    // Doors and special volumes (MundoPuertas.cpp). The door-state flags of a token (any case),
    // 0 when absent; the special volumes, not owned, each once.
    // The world's part of a saved game (MundoGrabacion*.cpp): each takes the save flag (non-zero
    // saves) and the stream, and gives 0 on success, 1 on failure (the stream says why). A load runs
    // over the world the mission file made: what the save holds replaces its changing part.
    int SerializaPartida(int grabar, StreamGrabacion* s);
    // The load of SerializaPartida with the mission's world node and a value held as the load's
    // context; both are cleared afterwards.
    int CargaPartidaConContexto(const NodoMsb* nodo, intptr_t valor, StreamGrabacion* s);
    int SerializaNombres(int grabar, StreamGrabacion* s);
    int SerializaListaBichos(int grabar, StreamGrabacion* s);
    int SerializaBicho(Bicho* b, int grabar, StreamGrabacion* s);
    int SerializaDummies(int grabar, StreamGrabacion* s);
    int SerializaDummy(Dummy* d, int grabar, StreamGrabacion* s);
    int SerializaListaEntes(int grabar, StreamGrabacion* s);
    int SerializaChusmaVista(int grabar, StreamGrabacion* s);
    int SerializaGranadasDestrozos(int grabar, StreamGrabacion* s);
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaSectores(int grabar, StreamGrabacion* s);
    int SerializaMision(int grabar, StreamGrabacion* s);
    int SerializaProyectiles(int grabar, StreamGrabacion* s);
    int SerializaExplosiones(int grabar, StreamGrabacion* s);
    int SerializaChuminadas(int grabar, StreamGrabacion* s);
    int SerializaListasEscenario(int grabar, StreamGrabacion* s);
    int SerializaEstado(int grabar, StreamGrabacion* s);
    // Before a load: empties the lists and objects the save holds again.
    void PreparaCargaPartida();
    // While a load runs: the mission's world node and the caller's value.
    const NodoMsb* contextoCarga = nullptr;
    intptr_t valorContextoCarga = 0;

    int32_t GetEstadoPuerta(const char* token) const;
    void SetEstadoPuerta(const char* token, int32_t flags);
    // Fills the door-state table from the mission's door table: the first entry of a token wins.
    void CopiaEstadosPuertas(const GestorPuertas& tabla);
    // The door registers of the map's managers (MundoPuertas.cpp): closing and opening a door's
    // edges, the door slot of its floor polygon and the entities registered per polygon.
    bool CierraPuerta(Bicho* puerta);
    bool AbrePuerta(Bicho* puerta);
    // The blocked flag on a door's two floor polygons (a hook's top and foot), the second only once
    // the first changed: true when both were blocked; false without door data. Clearing clears
    // both and is true when both were cleared.
    bool BloqueaPoligonosPuerta(Bicho* puerta);
    bool DesbloqueaPoligonosPuerta(Bicho* puerta);
    // Called beside the two above; no entity blocks more yet.
    bool BloqueaPoligonosExtra(Bicho*) { return false; }
    bool DesbloqueaPoligonosExtra(Bicho*) { return false; }
    // Clears the hook's top polygon's blocked flag and, when it was set, its foot's; true when both.
    bool DesbloqueaGancho(Bicho* gancho);
    bool OcupaPoligono(Bicho* puerta);
    bool DesocupaPoligono(Bicho* puerta);
    bool AddRegistroPoligono(PoligonoSuelo* poligono, Bicho* b);
    // Takes the entity off the polygon's register; true when it was there.
    bool TestRegistroPoligono(PoligonoSuelo* poligono, Bicho* b);
    ListaEnlazada<Bicho*>* FindRegistroPoligono(const PoligonoSuelo* poligono);
    // The first character of the polygon's scenario list standing on the polygon (the door of an
    // interior-door polygon), else the door held in the polygon's door slot; null when none.
    Bicho* FindBichoEnPoligono(const PoligonoSuelo* poligono) const;
    // The transfer link of a polygon that moves whoever enters it; null when none.
    const EnlaceTransfer* FindEnlaceTransfer(const PoligonoSuelo* poligono) const {
        return enlacesTransfer.Find(poligono);
    }
    // 0, or 1 for no entity or one already listed. While the list is walked the child waits and
    // joins it when the last walk ends.
    int AddNino(Bicho* b);
    void BloqueaNinos() { bloqueoNinos++; }
    void DesbloqueaNinos();
    // The special volumes the sight lines walk: 0 when done; 1 for none, one already listed, a
    // list being walked or, for a removal, one not listed.
    int AddVolumenEspecial(VolumenEspecial* v);
    int QuitaVolumenEspecial(VolumenEspecial* v);
    // The world's event objects: special volumes (a sliding door's leaves while they slide) that
    // the wall-segment builder takes as fixed wall segments. Adding sets the volume's kEnEventos
    // and removing clears it; 1 for none or one already (not) listed.
    int AddBichoEventos(VolumenEspecial* v);
    int QuitaBichoEventos(VolumenEspecial* v);
    const std::vector<VolumenEspecial*>& GetObjetosEventos() const { return objetosEventos; }
    // Pending polygon flag changes (MundoCambiosPoligono.cpp), applied in order by the run-over
    // pass: the flags to clear go, then the flags to set come. The key is the polygon that a walker
    // standing on a door polygon (flag 0x2000000 or 0x10000000) is moved to first. False for no
    // polygon or while the list is walked; the caller asks again later.
    bool AddCambioPoligono(PoligonoSuelo* poligono, PoligonoSuelo* clave, uint32_t pon, uint32_t quita);
    // A door's closing: its polygon, the escape polygon, the flags to set and to clear.
    bool AplazaCambioPoligono(PoligonoSuelo* poligono, PoligonoSuelo* escape, uint32_t flags, uint32_t quita) {
        return AddCambioPoligono(poligono, escape, flags, quita);
    }
    // The key of the polygon's first change that has one; null when none.
    PoligonoSuelo* FindCambioPoligono(const PoligonoSuelo* poligono) const;
    // Drops the polygon's waiting changes (the door opened again).
    void CancelaCambioAplazado(const PoligonoSuelo* poligono);
    void AplicaCambiosPoligono();
    int32_t GetNumCambiosAplazados() const { return int32_t(cambiosPoligono.size()); }
    // The waiting changes in a saved game: a count, then per change its polygon and key
    // (references), the flags to set and to clear. A load replaces the list; 0, or 1 on a damaged
    // part.
    int SerializaCambiosAplazados(int grabar, StreamGrabacion* s);
    // The animators' start bits (Animador::GetArranque), which their saved blocks do not hold: the
    // character count and a byte per character in the list's order, then the same for the
    // dummies (0 for none without an animator). A load sets them on the restored world; a count
    // other than the world's or a byte above 3 fails it.
    int SerializaArranquesAnimadores(int grabar, StreamGrabacion* s);
    // The animators' model blends (Animador::SerializaMezcla) in the same order: the character
    // count and each character's, then the dummies'; a member without an animator holds a 0 byte.
    int SerializaMezclasAnimadores(int grabar, StreamGrabacion* s);
    // The animators' effect emitters (Animador::SerializaEmisores), the characters' then the dummies'.
    int SerializaEmisoresAnimadores(int grabar, StreamGrabacion* s);
    // The water's ripples of every scenario's scene, which advance with the ticks: the scenario
    // count, then per scenario a byte (1 when its scene has water) and the water's state. A count
    // other than the world's, or water where the scene has none, fails a load.
    int SerializaAguas(int grabar, StreamGrabacion* s);
    // The particles the ticks made: the effects' random generator, the map's emitters (a presence
    // byte, then their state) and the showers among the scenery's objects (a count, then each
    // one's emitter in the list's order). Another count fails a load.
    int SerializaParticulas(int grabar, StreamGrabacion* s);
    // The scorch marks the explosions left on the scenes' ground: the scenario count, then per
    // scenario the marks' count and each one's place and ticks left, in the scene's slot order. A
    // count other than the world's, or beyond what a scene keeps, fails a load.
    int SerializaQuemaduras(int grabar, StreamGrabacion* s);
    // The characters' body fire and blood, the particles part's last piece.
    int SerializaEfectosCuerpo(int grabar, StreamGrabacion* s);
    // The records of coming explosions (MundoEventos.cpp): a danger area at a point of a floor,
    // kept under a key that counts up. -1 without a polygon.
    struct EventoMundo {
        int32_t clave = 0;
        int32_t escenario = 0;
        float pos[3] = {};
        PoligonoSuelo* poligono = nullptr;
        float radio = 0.0f;
        int32_t valor = 0;
    };
    int32_t AddEventoMundo(int32_t escenario, PoligonoSuelo* poligono, const float pos[3], float radio, int32_t valor);
    // Drops the record of that key; an unknown key changes nothing.
    void QuitaEventoMundo(int32_t clave);
    const std::vector<EventoMundo>& GetEventosMundo() const { return eventosMundo; }
    // The records in a saved game: the key counter, a count, then per record its key, scenario,
    // point, polygon reference, radius and value. A load replaces them; 0, or 1 on a damaged part.
    int SerializaEventosMundo(int grabar, StreamGrabacion* s);

    ListaDiferida<Bicho*> bichos;
    // The entity's place in bichos.miembros (its first one), INT32_MAX outside the list or for
    // null; the list is numbered again only after it changed.
    int32_t NumeroBicho(const Bicho* b);
    // SELE, SELP, VISI, CHOC, OCLU, ESQU, EJEC, FLAS, FLAE, by bit order.
    ListaDiferida<Bicho*> categorias[kNumCategorias];
    ListaDiferida<Bicho*> flash;
    ListaDiferida<Bicho*> animados;
    ListaDiferida<Bicho*> alemanes;
    ListaDiferida<Bicho*> aliados;
    ListaEnlazada<Bicho*> bichosABorrar;
    int32_t marcaBusquedaBichos = 1;
    // Ticks of the world since its mission was read; the collision stamp the motors' push passes
    // compare with, advanced by every step a vehicle motor computes (a saved game keeps both).
    uint32_t tickJuego = 0;
    int32_t estampaColision = 0;
    // Flee circles: creatures inside are told to get out (run-over pass).
    struct CirculoHuida {
        int32_t escenario = -1;
        float centro[3] = {};
        PoligonoSuelo* poligono = nullptr;
        float radio = 0;
        float altura = 0;
    };
    std::vector<CirculoHuida> circulosHuida;
    // What the smells walk; not saved (whoever places an odour places it again).
    ListaOlores olores;

    ListaDiferida<Dummy*> dummies;
    ListaDiferida<Dummy*> dummiesActivos;
    ListaEnlazada<Dummy*> dummiesSeleccionables;
    ListaEnlazada<Bicho*> obstaculos;
    ListaEnlazada<Bicho*> obstaculosGrid;

    ListaEnlazada<Ente*> entes;
    ListaEnlazada<Ente*> entesABorrar;
    ListaDoble eventos;
    ListaEnlazada<Bicho*> proximidad;
    // The children the child behaviour registers; searched in order by the nearness tests.
    std::vector<Bicho*> ninos;
    std::vector<Bicho*> ninosPendientes;
    int32_t bloqueoNinos = 0;
    std::vector<LuzDinamica*> luces;
    std::vector<Cable*> cables;
    std::vector<DescFachada*> fachadas;
    // The selection areas of facades and fences; owned.
    std::vector<Area*> areas;
    // The mission's hittable walls; owned.
    std::vector<ParedGolpeableDesc*> paredesGolpeables;
    std::vector<ObjetoMundo*> objetos;
    std::vector<LineaArea*> lineas;
    std::vector<std::pair<std::string, int32_t>> estadosPuertas;
    ListaEnlazada<VolumenEspecial*> volumenesEspeciales;
    // The collision lines, not owned; nothing adds any yet.
    ListaEnlazada<LineaColision*> lineasColision;
    std::vector<VolumenEspecial*> objetosEventos;
    struct CambioPoligono {
        PoligonoSuelo* poligono = nullptr;
        PoligonoSuelo* clave = nullptr;
        uint32_t pon = 0;
        uint32_t quita = 0;
    };
    std::vector<CambioPoligono> cambiosPoligono;
    std::vector<EventoMundo> eventosMundo;
    int32_t siguienteEventoMundo = 0;
    uint8_t recorriendoCambios = 0;
    TablaSectores* tablaSectores = nullptr;
    ListaGrafosManiobras* grafosManiobras = nullptr;
    GestorRuidos* gestorRuidos = nullptr;
    GestorSndFis* gestorSndFis = nullptr;
    GestorNombres* gestorNombres = nullptr;
    Mision* mision = nullptr;
    MapaInvasion* mapaInvasion = nullptr;
    GestorEscenarios* gestorEscenarios = nullptr;

private:
    // The list changes and the stamp of the last numbering (NumeroBicho).
    uint64_t cambiosNumerados = 0;
    uint64_t selloNumerados = 0;
    bool numerados = false;
    // What the last refill of the second grids left (RejillasAlDia).
    std::vector<Bicho*> fueraDeRejillas;
    uint64_t selloRejillas = 0;
    uint64_t cambiosRejillas = 0;
    bool rejillasLlenas = false;

    // What the character does when its dummy is activated (1) or deactivated (0): the dummy joins
    // or leaves the selectable dummies, the ones a viewer's pick finds, and its selectable flag
    // follows.
    void SetDummyEnLista(Dummy* d, int en);
    int ColocaGanchoEnArista(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3], int32_t evento);

public:
    // The tint of the colorize visual mode (R, G, B).
    uint8_t colorColorize[3] = {};

    // Scenario names for the look-up while no scenario manager is loaded (entity tools and tests).
    std::vector<std::string> nombresEscenarios;
    // The mission's model library, set up at the mission's load (or on first use without one) and
    // released with the world.
    GEBibliotecaModelos* GetBibliotecaModelos();
    int32_t modoGestorEscenarios = 0;

    // What the mission reader sets up; owned by the world and released by Vacia.
    static constexpr int kNumTiposVistos = 132;
    struct ZonaAviso {
        int32_t id = 0;
        int32_t sector = 0;
        float punto[3] = {};
        PoligonoSuelo* poligono = nullptr;
        float radio = 0;
        int32_t valor = 0;
    };
    uint8_t cargado = 0;
    uint8_t enCombate = 0;
    std::unique_ptr<GEBibliotecaModelos> bibliotecaModelos;
    int32_t modoLuz = 0;
    uint8_t alias = 1;
    uint8_t infiltracion = 1;
    float margenRadio = 0;
    uint32_t anguloInteresantes = 0;
    // Enemy near, far, focus range; ally near, far, focus range (5:6:5 in the low half).
    uint32_t coloresVista[6] = {};
    int32_t marcaFachadas = 1;
    int32_t marcaBichos = 1;
    char rutaMision[260] = {};
    char seccionFallida[40] = {};
    AmbientesEscenarios* ambientes = nullptr;
    GestoresMapa* gestoresMapa = nullptr;
    // Filled by the automatic transfers when they are read.
    MapaEnlacesTransfer enlacesTransfer;
    std::vector<uint8_t> escenariosMostrados;
    std::vector<ListaEnlazada<Bicho*>*> listasSector;
    ListaEnlazadaObj<ZonaAviso> zonasAviso;
    int32_t siguienteZonaAviso = 0;
    std::vector<void*> objetosAliados;
    uint8_t tiposVistos[kNumTiposVistos] = {};
    TablaBichos* tablaBichos = nullptr;
    TablaEntes* tablaEntes = nullptr;

    // Dynamic lights, the light mode and the lighting queries (MundoLuces.cpp).
    struct IluminacionObjeto {
        uint8_t iluminado = 0;
        float valor1 = 0, valor2 = 0; // shadow angle (degrees) and elongation
        LuzDinamica* luz = nullptr;
    };
    // Footprint tones.
    enum : int32_t { TONO_NINGUNO = 0, TONO_NEGRO = 1, TONO_GRIS = 2, TONO_AZUL = 3, TONO_AZULADO = 4 };
    LuzDinamica* CreaLuz(const char* nombre, uint8_t mostrada);
    int QuitaLuz(LuzDinamica* luz);
    void BorraLuces();
    int LoadLuzAmbiente(const NodoMsb* nodo);
    int IsNocturno() const { return modoLuz == 1 ? 1 : 0; }
    int LuzEnPunto(const float p[3], int32_t escenario, LuzDinamica** luz);
    void IluminaObjeto(const float p[3], int32_t escenario, IluminacionObjeto& r);
    // The characters (and, when asked, the dummies) of the scenario's character grid standing
    // within the radius of the point on the ground, bounds included; the grid holds each once.
    void FindBichosEnRadio(const float p[3], int32_t escenario, float radio, std::vector<Bicho*>& lista,
                           std::vector<Dummy*>* listaDummies = nullptr);
    // Every switched-on, placed light lists this tick's characters and dummies that its lit area
    // holds (hidden characters left out), so that whoever asks a light during the tick has the whole
    // answer. Runs after the lights were emptied and the character grids refilled.
    void RecogeIluminados();
    int LoadHuellas(const NodoMsb* nodo);
    int32_t tonoHuellas = TONO_NINGUNO;

    // Explosions (MundoExplosiones.cpp). Those added while the pass walks the list wait in the
    // second list until the pass ends.
    int AddExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tipo, Bicho* causante);
    void ActualizaExplosiones();
    void BorraExplosiones();
    void ExplosionAfectaBichos(Explosion& e);
    void ExplosionAfectaBicho(Explosion& e, Bicho* c);
    void ExplosionAfectaDummy(Explosion& e, Bicho* c);
    void ExplosionAfectaPuertas(Explosion& e);
    // The windows of the blast's scenario within its radius and half its reach are told once (event 5).
    void AvisaExplosionVentanas(Explosion& e);
    // The entities of the blast's scenario list (the sector doors) within its radius and half its
    // reach are hit once (event 5).
    void ExplosionAfectaListaSector(Explosion& e);
    ListaEnlazada<Explosion*> explosiones;
    ListaEnlazada<Explosion*> explosionesNuevas;

    // Graphic effects, splashes and projectiles in flight (MundoEfectos.cpp). The world owns what
    // it took; a refused object (1: list walked or no node free) stays with its maker.
    int AddEfecto(EfectoMundo* e);
    int AddSalpicadura(EfectoPuntual* e);
    int AddProyectil(BalaExplosiva* b);
    // The explosion's graphic effects at the place, chosen by the polygon's ground kind.
    int AddEfectoExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tamano);
    void ActualizaEfectos();
    void ActualizaSalpicaduras();
    void ImpactaProyectil(BalaExplosiva* b);
    void BorraEfectos();
    ListaEnlazada<EfectoMundo*> efectos;
    ListaEnlazada<EfectoPuntual*> salpicaduras;
    ListaEnlazada<BalaExplosiva*> proyectiles;

    // Decorative effects and the smoke pot (MundoChuminadas.cpp). The effects are owned by the list.
    struct ColocacionBicho {
        uint32_t angulo = 0;
        float pos[3] = {};
        PoligonoSuelo* poligono = nullptr;
    };
    static constexpr int32_t kEventoColocado = 258;
    static constexpr uint32_t kEstadoBoteHumo = 0x4000;
    // A "HUMO" launched with these values and kept on success; the launch's result.
    int AddHumo(int32_t escenario, const float p[3], int32_t valor1, int32_t valor2, int32_t flag, int32_t cuenta,
                const float* deriva);
    AnimadorEscenario* FindChuminadaClave(int32_t id) const;
    Bicho* CreaBoteHumo(const float p[3], PoligonoSuelo* poligono, uint32_t angulo);

    // World services (MundoServicios.cpp): explosion detectors and street lamps read from the
    // mission, door zones, floating zones, exit points and fence crossings. The world owns the
    // detectors, lamps and zones.
    struct PuntoSalida {
        float pos[3] = {};
        PoligonoSuelo* poligono = nullptr;
    };
    // 0, or the failing entry's result (a result of 1 ends the section).
    int LoadDetectoresExplosion(const NodoMsb* nodo);
    // Fire a prepared destruction or start the destruction scripts of a key; nothing without them.
    void ActivaDestrozoLogico(int32_t clave);
    void ActivaDestrozoGrafico(int32_t clave);
    void LanzaEventoDestruccion(int32_t clave);
    // The witness display: the observed creature, whose view cone the world shows, and the witness
    // marker. Each does nothing without its object. The creature becomes the observed one (priority
    // 1) and the marker hides.
    void SetBichoObservado(Bicho* b);
    // Hides the witness marker and forgets its witnesses.
    void LimpiaTestigos();
    // Shows the marker at the point, its witnesses gathered anew; no creature is observed meanwhile.
    void MuestraTestigos(const float punto[3], PoligonoSuelo* poligono);
    void AddTestigo(Bicho* b);
    // Hides the marker and offers the creature with priority 2: it is observed unless a request
    // of priority 2 or more stands.
    void SugiereBichoObservado(Bicho* b);
    void ApagaBichoObservado();
    // Takes the creature off the observed record's candidates.
    void QuitaBichoPase(Bicho* b);
    // Whether the observed record falls back on its first candidate.
    void SetPaseActivo(bool activo);
    // Mode 1 lets the observed record fall back on its candidates; mode 0 resets the display: nothing
    // is observed until the next request, and no fallback.
    void SetModoTestigos(int32_t modo);
    // A refused lamp ends the section; entrada, when given, receives its place and missing key
    // ("FAROLAS[i] ABI").
    int LoadFarolas(const NodoMsb* nodo, std::string* entrada = nullptr);
    void BorraDetectoresExplosion();
    void BorraFarolas();
    // Fired groups move on; those done are freed (tick step).
    void ActualizaDetectoresExplosion();
    void ExplosionAfectaFarolas(Explosion& e);
    void ExplosionAfectaDetectores(Explosion& e);
    // A zone of the sector at the point with radius tam1 and height tam2, keyed by the zone count;
    // null when it cannot be set up.
    ZonaPuerta* CreaZonaPuerta(int32_t sector, const float p[3], float tam1, float tam2);
    ZonaPuerta* FindZonaPuerta(int32_t clave) const;
    void VaciaZonasPuerta();
    void BorraZonasPuerta();
    // Enters every CHOC character in each door zone of its scenario that its volume touches.
    void LlenaZonasPuerta();
    // 0 on success, 1 on an unknown scenario, a missing name, unfilled slots or a missing outline.
    int LoadZonasFlotantes(const NodoMsb* nodo);
    // Never fails: an entry that cannot be read keeps a zero position.
    int LoadExitPoints(const NodoMsb* nodo);
    ListaEnlazada<GestorDetectoresExplosion*> detectoresExplosion;
    ListaEnlazada<Farola*> farolas;
    ListaEnlazada<ZonaPuerta*> zonasPuerta;
    std::vector<PuntoSalida> puntosSalida;
};

// The world of the running mission, a non-owning alias of the game screen's; null when none runs.
extern Mundo* g_Mundo;

// The running world's entity of that token; null for a null or empty name or without a world.
inline Bicho* BuscaBicho(const char* token) {
    return g_Mundo && token && token[0] ? g_Mundo->FindBicho(token) : nullptr;
}
