// The selection area base, which owns its volume and has no virtual destructor ("Valla", "Fachada"
// and "Linea" are the classes AreaValla, AreaFachada and AreaLinea, each in its own file).
#pragma once

#include <cstdint>

class AristaPoligono;
class Esfera;
class GEProyeccion;
class NodoMsb;
class PoligonoLocal;
class PoligonoSuelo;
class StreamGrabacion;
struct Point;
struct Vec2;

class Area {
public:
    static constexpr int32_t kTamanoNombre = 32;

    Area() = default;
    // The base's destructor body.
    ~Area() { Destruye(); }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    // Radius around the volume's screen point, then its outline, then not hidden by the floor.
    virtual bool IsPuntoDentro(const GEProyeccion& p, const Vec2& punto);
    // The volume's position, no polygon; false without a volume.
    virtual bool GetPuntoSuelo(const GEProyeccion& p, const Vec2& punto, float suelo[3], PoligonoSuelo** poligono);
    virtual const char* GetNombre() { return nullptr; }
    // Owned byte; when set, the volume's class and record, the flags twice, the second word, the
    // scenario, the kind and the name. 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Deletes an owned volume, records the scenario and becomes owned; 0.
    int Reset(int32_t escenarioArea);
    // Deletes an owned volume and forgets it; the old owned flag.
    uint8_t LiberaVolumen();
    // Forgets the volume (deleting nothing) and the scenario.
    void Limpia();
    // Deletes the volume whatever the owned flag.
    void BorraVolumen();
    void Destruye();
    void DibujaContorno(const GEProyeccion& p, PoligonoLocal& contorno);
    void GetPuntoPantalla(const GEProyeccion& p, int32_t& radio, Point& punto);

    Esfera* volumen = nullptr;
    char nombre[kTamanoNombre] = {};
    uint32_t flags = 0;
    int32_t segunda = 0;
    int32_t escenario = 0;
    int32_t tipo = 0;
    uint8_t propio = 0;
    // Line areas only: whether the area answers at all.
    uint8_t habilitada = 1;

protected:
    // The saved record without anything a kind adds; 0, or the failure code.
    int SerializaBase(int grabar, StreamGrabacion* s);
};

// A wall a character can climb onto: its volume is a "Pared" read from the node.
class Muro : public Area {
public:
    // The volume read from the node; 0 on success, 1 (nothing kept) on failure.
    int Load(const NodoMsb* nodo);
    // A "Pared" over the floor edge in that scenario; 1 (nothing kept) when the edge's two floors
    // cross along it.
    int Load(int32_t indice, AristaPoligono* arista);
    // The floor points on either side of the wall under the cursor: 12 in from the foot on the
    // wall's own floor, 10 on the other. False (outputs partly filled) without a volume, an edge or
    // its two floors.
    bool GetPuntosLados(const GEProyeccion& p, const Vec2& punto, float cerca[3], PoligonoSuelo** poligonoCerca,
                        float lejos[3], PoligonoSuelo** poligonoLejos);
};
