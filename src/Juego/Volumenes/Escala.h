// The volumes of a ladder and of a hook: a small box while folded or not in place, else a quad
// against the wall (or flat at its top when seen from behind), with a top band for climbing.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class Bicho;

// What the volume needs of the ladder or hook behaviour.
struct EstadoEscala {
    bool compacta = true;       // folded ladder or sheet; hook not in place
    bool atada = false;         // sheet tied in a bed
    bool superior = false;      // automatic ladder not set up
    bool autoOrientada = false; // turned by its entity's own angle
    float longitud = 0;
    float alturaExtremos[2] = {};
    float direccionPared[2] = {1, 0}; // the wall edge it leans on
};

class Escala : public Esfera {
public:
    static constexpr float kAlturaCaja = 10.0f;
    static constexpr float kRadioCaja = 12.0f;
    // Reads the behaviour's state of a ladder or hook entity; false when it has none. The
    // behaviours set it; without it a ladder counts as folded.
    static bool (*leeEstado)(const Bicho* b, EstadoEscala& e);

    ~Escala() override { Escala::Libera(); }
    uint8_t Libera() override;
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 11; }
    bool TestRectanguloPantalla(const GEProyeccion& p, const RectPantalla& r, const Point& ref,
                                const Poligono2D&) override {
        return TestRectanguloContorno(p, r, ref);
    }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    bool TestPuntoPantalla(const GEProyeccion& p, const Point& q) override { return BandaSuperior(p, q, true); }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 4; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    float GetSemiTamano() const override { return longitud * 0.5f; }

    // Takes the ladder entity and its behaviour's state; 1 for a wrong entity or no length.
    int Init(Bicho* b);
    int Init(Bicho* b, const EstadoEscala& e);

    float semiAnchura = 0;
    float longitud = 0;
    uint8_t igualInvertida = 0;
    uint32_t angulo = 0;
    Bicho* entidad = nullptr;
    float alturaCaja = 0;
    float radioCaja = 0;
    EstadoEscala estado;

protected:
    virtual bool TipoValido(uint32_t tipo) const;
    virtual bool TieneCimaAutomatica() const { return true; }
    // Box: folded (or not in place); the box is also what a tied sheet is tested by.
    bool UsaCaja(bool prueba) const { return estado.compacta || (prueba && estado.atada); }
    bool MiraAlVisor(const GEProyeccion& p) const;
    void Caja(const GEProyeccion& p, PoligonoLocal& c);
    void Quad(const GEProyeccion& p, Vec3 e[4]) const;
    bool BandaSuperior(const GEProyeccion& p, const Point& q, bool escalera);
};

class Gancho : public Escala {
public:
    int32_t GetTipo() const override { return 12; }
    bool TestPuntoPantalla(const GEProyeccion&, const Point&) override { return false; }
    bool TestPuntoPantalla2(const GEProyeccion& p, const Point& q) override { return BandaSuperior(p, q, false); }

protected:
    bool TipoValido(uint32_t tipo) const override;
    bool TieneCimaAutomatica() const override { return false; }
};
