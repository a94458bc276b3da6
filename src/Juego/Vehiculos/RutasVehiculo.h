// The named routes of a rail vehicle: each an ordered list of edges of its scenario's manoeuvre
// graph with a start parameter on each. One route at a time is followed, edge after edge, through
// a network route on the vehicle's rail motor; the vehicle hears of the progress as event 19.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class RutaNodos;
class StreamGrabacion;

class RutasVehiculo {
public:
    // The vehicle's event and its values.
    static constexpr int32_t kEventoRuta = 19;
    enum : int32_t { RUTA_EMPEZADA = 0, RUTA_TERMINADA = 3, RUTA_PAUSADA = 4, RUTA_REANUDADA = 5 };
    static constexpr float kVelocidadRuta = 5.0f;
    static constexpr int32_t kLargoNombre = 32;

    struct Tramo {
        int32_t id = 0;
        float t = 0;
    };
    struct Ruta {
        char nombre[kLargoNombre] = {};
        int32_t escenario = -1;
        uint8_t sentidoInicial = 0;
        std::vector<Tramo> tramos;
    };

    RutasVehiculo() = default;
    ~RutasVehiculo() { Release(); }
    RutasVehiculo(const RutasVehiculo&) = delete;
    RutasVehiculo& operator=(const RutasVehiculo&) = delete;

    void Release();
    // The RUTAS list found in the node (or the node itself when it has none): NOMBRE,
    // ES_SENTIDO_INICIAL_DEFECTO, ESCENARIO and NODOS_RECORRIDO (ID_ARISTA, T) of each. A route of
    // an unknown scenario stays empty. 0, or 1 when the network route cannot be made or a known
    // route has no NODOS_RECORRIDO.
    int Load(const NodoMsb* nodo);
    // 0 when the network route took the vehicle.
    int SetVehiculo(Bicho* vehiculo);
    void ClearVehiculo();
    Bicho* GetVehiculo() const { return vehiculo; }

    // Start a route (0), or 1 when it is unknown or has fewer than two edges.
    int BuscaRuta(const char* nombre);
    int SeleccionaRuta(int32_t indice);
    int Reinicia();
    // Only select: 0 found, 1 not.
    int MarcaRuta(const char* nombre);
    int MarcaRutaIndice(int32_t indice);
    void Update();
    void Pausa();
    void Reanuda();
    void Stop();
    // Toward the network's nearest edge to the point; 0 started, else the planner's error.
    int IrAPunto(PoligonoSuelo* poligono, const float* punto);

    int32_t GetNumRutas() const { return int32_t(rutas.size()); }
    uint8_t GetSentidoInicial(int32_t ruta) const;
    // Null for an index outside the route or its edges.
    const Tramo* GetTramo(int32_t ruta, int32_t tramo) const;
    const Ruta* GetRuta(int32_t ruta) const;

    // The block: loaded byte, vehicle, the network route behind a presence word, the routes
    // behind a count and a presence word, 20 bytes of cursor and an empty word list.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* vehiculo = nullptr;
    RutaNodos* rutaRed = nullptr;
    std::vector<Ruta> rutas;
    uint8_t seleccionada = 0;
    uint8_t siguiendo = 0;
    uint8_t yendoAPunto = 0;
    uint8_t ultimoDado = 0;
    uint8_t pausada = 0;
    int32_t rutaActual = 0;
    int32_t siguienteTramo = 0;

private:
    int Empieza(int32_t indice);
    // Hands the next edge to the network route; 1 when it could not be followed.
    int DaSiguiente();
    void Avisa(int32_t valor);
    int32_t IndiceDeNombre(const char* nombre) const;
};
