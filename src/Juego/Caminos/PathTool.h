// The per-character path tool: a go-to request is checked, searched, cut into a leg and followed,
// and planned again when a floor polygon on the way ahead changes. Every live tool sits in one
// table of fixed capacity, sized when a mission or a saved game loads.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;
struct PeticionCamino;
struct PosMundo;
class RefinadorCamino;
class ResultadoCamino;
class StreamGrabacion;
class TramoCamino;

class PathTool {
public:
    enum : int32_t { PARADO = 0, SIGUIENDO = 1, LLEGADO = 2, FALLIDO = 3, REPLANIFICAR = 4 };
    static constexpr int32_t kCapacidadMision = 450;
    // Destination heights farther than this from the polygon's surface are unreachable.
    static constexpr float kMaxDesnivel = 50.0f;

    // The table of live tools; 1 when it cannot be allocated.
    static int InitTabla(int32_t capacidad);
    static void LiberaTabla();
    // A new tool in the next slot; 1 without an out pointer or with the table full.
    static int Crea(PathTool** slot);
    // Out of the table (the last tool moves into its slot), freed, the pointer cleared. A tool
    // not in the table is left alone.
    static void Destruye(PathTool** slot);
    // The tool of that slot; null outside the count.
    static PathTool* GetVivo(int32_t indice);
    static int32_t GetNumVivos();
    // Every live tool's results get room for the longest path of the search's pool (once the map
    // has set it), so that no search allocates in play.
    static void ReservaNodosTodos();

    ~PathTool();
    int Init();
    void Limpia();
    void LiberaPartes();
    int SetBicho(Bicho* b);
    uint8_t ConsumeListo();

    // Searches from the owner's position and starts following; 0 on success (also when already
    // there, state 2), 1 otherwise.
    int PideCamino(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corriendo,
                   uint32_t opciones, float holgura, uint8_t sinTransiciones);
    // The straight line alone, no search. A failure stops the follower (state 3) only when
    // marcaFallo is set.
    int PideCaminoEx(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corriendo,
                     uint32_t opciones, float holgura, uint8_t sinTransiciones, uint8_t marcaFallo,
                     uint8_t giroPrimero);
    // Of two ends (each a point with its floor polygon), the one to go to: the nearer when a
    // straight line or, failing both lines, a search reaches it, else the farther when the search
    // finds it no dearer; its index (0 or 1) goes to elegido. No order is given (an owner standing
    // in a door's zone is moved out of it first). 1 when neither is reached or an argument is
    // missing.
    int PideCaminoRuta(int32_t tipo, uint32_t opciones, const PosMundo extremos[2], int32_t* elegido);
    // Route queries: IniciaRuta stores the request and the owner's place (1 without a floor
    // polygon); AddTramo builds the leg to one candidate and appends it (an entry without leg
    // when it cannot be reached; 0 when a leg was appended); GetTramoActual is the shortest leg
    // (the first among equals) with its entry's position, null when flag is set; VaciaTramos
    // frees them and ends route mode.
    int IniciaRuta(int32_t tipo, float velocidad, uint8_t corriendo, uint32_t opciones, float holgura,
                   uint8_t sinTransiciones);
    int AddTramo(PoligonoSuelo* poligono, const float punto[3]);
    TramoCamino* GetTramoActual(int32_t flag, int32_t* indice) const;
    void VaciaTramos();
    int32_t GetNumTramosRuta() const { return int32_t(tramosRuta.size()); }

    // At most one follower step per tick of the game screen.
    void Actualiza();
    void Para();
    // The follower stops giving orders and lets the motor brake out (state 1 until the motor's
    // order ends); the result is cleared and the leg emptied.
    void Reinicia();

    // A floor polygon changed: the tools whose remaining way crosses it must plan again.
    static void AvisaTodos(const PoligonoSuelo* p);
    // Flag bits of a polygon changed: as AvisaTodos when the walkable bit is among them.
    static void AvisaObjetoTodos(const PoligonoSuelo* p, uint32_t cambiados);
    // A transfer door changed: the tools whose remaining way goes through it must plan again.
    static void AvisaCambioTodos(const Bicho* puerta);
    // An entity on a polygon edge (a ladder) changed: the tools whose remaining way climbs it
    // must plan again.
    static void AvisaPuertaTodos(const Bicho* entidad);

    // The saved tool: its fields, then its parts behind 1/0 presence words and the route's legs. A
    // loaded tool takes its saved slot; when another live tool holds it (a copy loaded beside its
    // original), it takes a free slot and keeps the saved index as its name in saves. A load that
    // does not fit (counts, slot, references) fails and leaves no tool registered.
    int Serializa(int grabar, StreamGrabacion* s);
    // The five parts and the route's legs, as Serializa writes them after the fields.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    int32_t GetIndice() const { return indice_; }
    // The index saves know the tool by: its slot, or the saved one a load could not take back.
    int32_t GetIndiceGrabado() const { return indiceGrabado_; }
    int32_t GetEstado() const { return estado; }
    Bicho* GetBicho() const;
    TramoCamino* GetTramo() const { return tramo; }
    // The two results of the last PideCaminoRuta (0 near or straight, 1 far).
    ResultadoCamino* GetResultadoRuta(int32_t i) const { return i == 0 || i == 1 ? resultadoRuta[i] : nullptr; }
    RefinadorCamino* GetRefinador() const { return refinador; }
    int32_t GetNumActualizaciones() const { return actualizaciones; }
    // The follower's special-move flag; 0 without follower.
    uint8_t GetEstadoRefinador() const;
    // The current leg's end polygon and end point; null without a leg.
    PoligonoSuelo* GetPoligonoDestino() const;
    const float* GetPuntoDestino() const;
    // The current leg's length while following, else -1.0.
    float GetLongitudTramo();

private:
    // This tool's results get that room.
    void ReservaNodos();
    // Where a polygon lies in the remaining way: 0 not in it, 1 passed, 2 under way, 4 ahead.
    int32_t PosicionEnTramo(const PoligonoSuelo* p) const;
    int32_t PosicionTransfer(const Bicho* puerta) const;
    int32_t PosicionEscala(const Bicho* entidad) const;
    int32_t Posicion(uint32_t i) const;
    void Invalida();
    // The checks a request makes before it searches: 0 go on, 1 refused (nothing changed), 2 the
    // owner is there already.
    int32_t Comprueba(PoligonoSuelo* poligono, const float punto[3], PeticionCamino& p);
    // Mode bit of BuscaYConstruye: the straight line alone, the request's fields kept until it starts.
    static constexpr uint32_t kModoRecto = 0x10000;
    // Stops the follower; state 3.
    void MarcaFallo();
    // The search and the leg; the follower starts along it. 0 on success.
    int BuscaYConstruye(PoligonoSuelo* poligono, const float punto[3], float velocidad, const PeticionCamino& p,
                        uint8_t corriendo, float holgura, uint32_t modo);
    // PideCaminoRuta's straight line toward one end (0 reached) and its search (0 found).
    int RectoRuta(const PosMundo& e, int32_t tipo, uint32_t opciones);
    int BuscaRuta(const PosMundo& e, int32_t tipo, uint32_t opciones, ResultadoCamino* r, float limite);

    uint8_t listo = 0;
    int32_t estado = PARADO;
    ResultadoCamino* resultado = nullptr;
    TramoCamino* tramo = nullptr;
    RefinadorCamino* refinador = nullptr;
    ResultadoCamino* resultadoRuta[2] = {nullptr, nullptr};
    int32_t tipoMovimiento = 0;
    uint8_t duenoPuesto = 0;
    uint8_t sinTransiciones = 1;
    // Saved with the tool; nothing reads it.
    uint32_t palabraLibre = 0;
    uint8_t corriendo = 0;
    uint8_t refinadorActivo = 0;
    uint32_t opciones = 0;
    uint8_t quitado = 0;
    uint8_t registrado = 0;
    int32_t indice_ = -1;
    int32_t indiceGrabado_ = -1;
    uint8_t mostrado = 0;
    int32_t actualizaciones = 0;
    int32_t marcaTick = 1000;
    // The route query.
    uint8_t modoRuta = 0;
    float velocidadRuta = 0;
    float velocidadRutaUso = 0;
    float holguraRuta = 0;
    float inicioRuta[3] = {};
    PoligonoSuelo* poligonoInicioRuta = nullptr;
    int32_t argumentoRuta = 0;
    uint8_t tramoRutaIniciado = 0;
    std::vector<TramoCamino*> tramosRuta;
};
