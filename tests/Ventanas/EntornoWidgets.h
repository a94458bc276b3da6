// Shared pieces of the widget tests: input events, a font made by the data builder, and a window
// tree whose root screen records the notifications its children send.
#pragma once

#include "ConstructorDatos/EscritorFuentes.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Sonido/EventoInput.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline EventoInput Evento(uint32_t tipo, int32_t a = 0, int32_t b = 0, uint32_t mods = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.b = b;
    e.modificadores = mods;
    return e;
}

inline EventoInput TeclaAbajo(int32_t codigo, uint32_t mods = 0) { return Evento(EVT_TECLA_ABAJO, codigo, 0, mods); }
inline EventoInput Caracter(int32_t c) { return Evento(EVT_CARACTER, c); }

// The demo's 14-pixel font, from the built-in character set (printable ASCII only).
inline std::unique_ptr<GEFuente> FuentePrueba(int32_t alto = 14) {
    std::vector<uint8_t> b = EscribeFnm(FuenteDeSistema(alto));
    auto f = std::make_unique<GEFuenteFNM>();
    EXPECT_EQ(f->CargaDeMemoria(b.data(), b.size(), false), 0);
    return f;
}

struct Notificacion {
    V_Ventana* hija;
    int32_t codigo;
    int32_t valor;
    bool operator==(const Notificacion&) const = default;
};

// A screen that records what its children report.
class PantallaPrueba : public V_Ventana {
public:
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override {
        recibidas.push_back({hija, codigo, valor});
    }
    std::vector<Notificacion> recibidas;
};

// A managed tree of 640 x 480 whose root is a PantallaPrueba.
class ArbolWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        g.Init();
        pantalla = new PantallaPrueba;
        GERectangulo r{0, 0, 640, 480};
        pantalla->Init(0, "PANTALLA", &r);
        g.SetRaiz(pantalla);
    }
    template <class W> W* Anade(W* w) {
        pantalla->AddHija(w);
        return w;
    }
    void Raton(uint32_t tipo, int32_t x, int32_t y) { g.OnMouse(3, Evento(tipo, x, y)); }
    std::vector<int32_t> Codigos() const {
        std::vector<int32_t> c;
        for (const Notificacion& n : pantalla->recibidas) c.push_back(n.codigo);
        return c;
    }

    GestorVentanas g;
    PantallaPrueba* pantalla = nullptr;
};
