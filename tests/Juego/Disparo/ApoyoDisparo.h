// Shared by the shooting tests: services that record what a shot hands to the world, test
// projectiles, and a small world of named characters with their volumes, data and contents.
#pragma once

#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Disparo/Disparo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// A projectile that takes every launch and records it.
class BalaRegistrada : public BalaExplosiva {
public:
    int Init(Bicho* t, const float* p, PoligonoSuelo* pol, int32_t codigoGolpe, uint8_t ventana, int32_t suelo,
             int32_t dibujo, int32_t a, int32_t b) override {
        // The last two arguments, a and b, are kept as aleman and valor.
        tirador = t, codigo = codigoGolpe, desdeVentana = ventana, aleman = a, valor = b;
        enSuelo = suelo, dibujada = dibujo;
        // Copies the three coordinates, since p belongs to the caller and may not last beyond the
        // launch.
        punto[0] = p[0], punto[1] = p[1], punto[2] = p[2];
        poligonoDestino = pol;
        return 0;
    }
    void Dispara(int32_t f) override { flag = f; }
    // No creature is a valid target and ImpactaBicho does nothing, so a recorded projectile never
    // causes damage by itself.
    bool IsObjetivoValido(Bicho*) override { return false; }
    void ImpactaBicho(Bicho*) override {}
    float GetParametroA() const override { return 10.0f; }
    float GetParametroB() const override { return 15.0f; }
    int32_t GetValor() const override { return 0; }

    Bicho* tirador = nullptr;
    float punto[3] = {};
    PoligonoSuelo* poligonoDestino = nullptr;
    // These start at -1, so a launch that passed 0 can be told from a field no launch has set.
    int32_t codigo = -1, aleman = -1, valor = -1, flag = -1, enSuelo = -1, dibujada = -1;
    uint8_t desdeVentana = 0;
};

// Installs itself as the shooting services for as long as it lives and leaves none installed when
// destroyed. It must therefore exist before the first shot, and two at once would displace each
// other.
class ServiciosRegistrados : public ServiciosDisparo {
public:
    struct Sonido {
        int32_t clave;
        float x, y;
        int32_t escenario;
    };
    struct Ruido {
        int32_t clave;
        float x, y;
    };
    struct Impacto {
        Bicho* objetivo;
        Bicho* tirador;
        int32_t plantilla;
        int32_t cantidad;
    };
    struct Interaccion {
        int32_t numero;
        Bicho* actor;
        Bicho* objetivo;
    };

    ServiciosRegistrados() { SetServiciosDisparo(this); }
    ~ServiciosRegistrados() override { SetServiciosDisparo(nullptr); }

    void PlaySonido(int32_t clave, const float p[3], int32_t escenario, const char*, float) override {
        sonidos.push_back({clave, p[0], p[1], escenario});
    }
    void AddRuido(int32_t clave, const float p[3], PoligonoSuelo*, Bicho*) override {
        ruidos.push_back({clave, p[0], p[1]});
    }
    // Handed out as a raw pointer; whoever asks for it owns it until it reaches AddProyectil.
    BalaExplosiva* CreaBala(const Bicho*) override { return new BalaRegistrada; }
    bool AddProyectil(BalaExplosiva* b) override {
        // Takes ownership. The static_cast holds only because CreaBala makes nothing but
        // BalaRegistrada, so a projectile of another class must not be passed here.
        balas.emplace_back(static_cast<BalaRegistrada*>(b));
        return true;
    }
    void Impacta(Bicho* objetivo, const MensajeImpacto& m) override {
        DatosOrden d;
        // The order template is expanded right away and only its type and amount are kept, so the
        // record does not depend on the message after the call.
        m.plantilla->Get(d);
        impactos.push_back({objetivo, m.tirador, d.tipo, d.cantidad});
    }
    void StartInteraccion(int32_t numero, Bicho* actor, Bicho* objetivo, int32_t) override {
        interacciones.push_back({numero, actor, objetivo});
    }
    std::unique_ptr<GEEfectoSuelo> CreaEfectoSuelo(int32_t, const float*, const char* nombre) override {
        efectos.emplace_back(nombre);
        // Only the name is noted and no effect is made, so the calling code has to accept a null
        // effect.
        return nullptr;
    }
    int32_t CuentaSonidos(int32_t clave) const {
        int32_t n = 0;
        // The comparison adds 1 for a matching key and 0 for another.
        for (const Sonido& s : sonidos) n += s.clave == clave;
        return n;
    }
    int32_t CuentaRuidos(int32_t clave) const {
        int32_t n = 0;
        for (const Ruido& r : ruidos) n += r.clave == clave;
        return n;
    }
    // Also destroys the projectiles received so far, so pointers to them taken earlier become
    // invalid.
    void Vacia() {
        sonidos.clear(), ruidos.clear(), balas.clear(), impactos.clear(), interacciones.clear(), efectos.clear();
    }

    std::vector<Sonido> sonidos;
    std::vector<Ruido> ruidos;
    std::vector<std::unique_ptr<BalaRegistrada>> balas;
    std::vector<Impacto> impactos;
    std::vector<Interaccion> interacciones;
    std::vector<std::string> efectos;
};

// Characters registered in a world of their own, with cylinders, item data and contents.
class MundoDisparo {
public:
    // Replaces the global world for the lifetime of the object; the destructor puts the previous
    // one back.
    MundoDisparo() {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The cylinders, item data and contents are declared after bichos and so are destroyed before
    // the entities. Their pointers are cleared first, and the contents are destroyed and the world
    // emptied while the entities still exist.
    ~MundoDisparo() {
        for (auto& b : bichos) {
            b->volumen = nullptr;
            b->datosTipo = nullptr;
            b->contenido = nullptr;
        }
        for (auto& c : contenidos) c->Destroy();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // Adds a character with a collision cylinder of its own. The current and the original side are
    // both set to bando, so it starts out undisguised as far as those two fields go.
    Bicho* Personaje(const char* token, int32_t bando, float x, float y, float radio = 12.0f) {
        auto b = std::make_unique<Bicho>(token);
        b->bando = b->bandoOriginal = bando;
        b->pos[0] = x, b->pos[1] = y;
        ColisionCilindro& c = cilindros.emplace_back();
        c.Set(60.0f, radio);
        b->volumen = &c;
        RegistraBichos(mundo, {b.get()});
        bichos.push_back(std::move(b));
        return bichos.back().get();
    }
    // An item of that type with data words 0..2, given to the holder when there is one.
    Bicho* Objeto(const char* token, uint32_t tipo, Bicho* portador, int32_t w0 = 0, int32_t w1 = 0, int32_t w2 = 0) {
        auto b = std::make_unique<Bicho>(token);
        b->tipo = tipo;
        b->datosTipo = &datos.emplace_back();
        b->datosTipo->palabras[0] = w0, b->datosTipo->palabras[1] = w1, b->datosTipo->palabras[2] = w2;
        RegistraBichos(mundo, {b.get()});
        bichos.push_back(std::move(b));
        // Without a holder the item is only registered in the world and lies in nobody's contents.
        if (portador) Da(portador, bichos.back().get());
        return bichos.back().get();
    }
    // Creates the holder's contents with its first item, so characters that never receive anything
    // keep a null contenido. The queues are applied at once, and the item can be found when the
    // call returns.
    void Da(Bicho* portador, Bicho* item) {
        if (!portador->contenido) {
            contenidos.push_back(std::make_unique<ContenidoBicho>());
            contenidos.back()->Init(portador);
            portador->contenido = contenidos.back().get();
        }
        portador->contenido->Add(item);
        mundo.AplicaColas();
    }
    // The holder must have received something before, because its contents are used without a
    // check.
    void Quita(Bicho* portador, Bicho* item) {
        portador->contenido->Remove(item);
        mundo.AplicaColas();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::vector<std::unique_ptr<Bicho>> bichos;
    // Deques, here and for the item data, keep the addresses of existing elements when they grow;
    // the entities hold pointers to them.
    std::deque<ColisionCilindro> cilindros;
    std::deque<DatosEspecificos> datos;
    std::vector<std::unique_ptr<ContenidoBicho>> contenidos;
};
