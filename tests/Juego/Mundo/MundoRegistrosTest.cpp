// The world's small registers: pending polygon changes and the run-over pass that moves walkers off
// a closing door polygon, door and hook polygon blocking, the per-scenario character lists, the
// dive destination by zone, hiding a zone's characters and the observed creature's suggestions.
#include "comun/MundoPuerto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ComporMudo : public Compor {
public:
    void Mensaje(int32_t, intptr_t) override {}
};

} // namespace

// Changes are applied in list order, each clearing before setting; the look-up gives the first
// change of the polygon that carries a key.
TEST(MundoCambiosPoligono, SeAplicanEnOrdenQuitandoAntesDePoner) {
    Mundo mundo;
    PoligonoSuelo p1, p2, p3, e1, e2;
    p1.flags = 0x5;
    p2.flags = 0;
    EXPECT_FALSE(mundo.AddCambioPoligono(nullptr, &e1, 0x1, 0));
    ASSERT_TRUE(mundo.AddCambioPoligono(&p1, nullptr, 0x2, 0x1));
    ASSERT_TRUE(mundo.AddCambioPoligono(&p1, &e1, 0x8, 0x2 | 0x4));
    ASSERT_TRUE(mundo.AddCambioPoligono(&p2, &e2, 0x10, 0x10));
    ASSERT_TRUE(mundo.AddCambioPoligono(&p1, &e2, 0, 0));
    EXPECT_EQ(mundo.FindCambioPoligono(&p1), &e1);
    EXPECT_EQ(mundo.FindCambioPoligono(&p2), &e2);
    EXPECT_EQ(mundo.FindCambioPoligono(&p3), nullptr);
    EXPECT_EQ(mundo.FindCambioPoligono(nullptr), nullptr);

    // Refused while the list is walked.
    mundo.recorriendoCambios = 1;
    EXPECT_FALSE(mundo.AddCambioPoligono(&p3, nullptr, 0x1, 0));
    mundo.recorriendoCambios = 0;

    mundo.AplicaCambiosPoligono();
    EXPECT_EQ(p1.flags, 0x8u);
    EXPECT_EQ(p2.flags, 0x10u);
    EXPECT_EQ(p3.flags, 0u);
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);
    EXPECT_EQ(mundo.FindCambioPoligono(&p1), nullptr);
}

class RegistrosPuerto : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        mundo.AplicaColas();
        mundo.AplicaCambiosPoligono();
        comando = mundo.FindBicho("COMANDO");
        ASSERT_NE(comando, nullptr);
        ASSERT_NE(comando->poligono, nullptr);
    }

    Bicho* comando = nullptr;
};

// The run-over pass moves a walker standing on a door polygon to the change's key before the
// polygon closes; a change without a key closes it under him.
TEST_F(RegistrosPuerto, ElPaseDeAtropellosSacaAlPeatonAntesDeCerrar) {
    Bicho* puerta = mundo.FindBicho("PS_OFICINA");
    ASSERT_NE(puerta, nullptr);
    auto* c = dynamic_cast<ComporPuertaSector*>(puerta->GetComportamiento());
    ASSERT_NE(c, nullptr);
    PoligonoSuelo* p = puerta->poligono;
    PoligonoSuelo* escape = c->GetDatos().PuntoAcceso1.poligono;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(escape, nullptr);
    ASSERT_TRUE(p->flags & 0x2000000u);
    ASSERT_TRUE(p->EsVecino(escape));
    ASSERT_NE(mundo.gestoresMapa->atropellos, nullptr);

    struct Caso {
        const char* nombre;
        bool conClave;
    };
    const Caso casos[] = {{"with its escape polygon", true}, {"without a key", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        p->flags |= PoligonoSuelo::kTransitable;
        const float en[3] = {p->cx, p->cy, p->GetAlturaEn(p->cx, p->cy)};
        comando->SetPosicionPoligono(en, p, comando->angulo);
        ASSERT_EQ(comando->poligono, p);
        ASSERT_TRUE(mundo.AddCambioPoligono(p, k.conClave ? escape : nullptr, 0x10000, PoligonoSuelo::kTransitable));
        mundo.gestoresMapa->atropellos->Update();
        EXPECT_EQ(comando->poligono, k.conClave ? escape : p);
        EXPECT_FALSE(p->flags & PoligonoSuelo::kTransitable);
        EXPECT_TRUE(p->flags & 0x10000u);
        EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);
    }
}

// A door's two polygons are blocked together (the second only after the first) and cleared
// together; a hook reads its top and foot, and its own unblocking stops at a clear top.
TEST_F(RegistrosPuerto, BloqueoDePoligonosDePuertaYGancho) {
    Bicho* oficina = mundo.FindBicho("PS_OFICINA");
    ASSERT_NE(oficina, nullptr);
    auto* ps = dynamic_cast<ComporPuertaSector*>(oficina->GetComportamiento());
    ASSERT_NE(ps, nullptr);
    PoligonoSuelo* a = oficina->poligono;
    PoligonoSuelo* b = ps->GetDatos().PuntoAcceso1.poligono;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Bicho puertaPrueba("PUERTA_PRUEBA");
    ComporPuerta c;
    c.poligonos[0] = a;
    c.poligonos[1] = b;
    puertaPrueba.compor = &c;
    Bicho* puerta = &puertaPrueba;
    a->flags &= ~PoligonoSuelo::kBloqueado;
    b->flags &= ~PoligonoSuelo::kBloqueado;

    EXPECT_TRUE(mundo.BloqueaPoligonosPuerta(puerta));
    EXPECT_TRUE(a->flags & PoligonoSuelo::kBloqueado);
    EXPECT_TRUE(b->flags & PoligonoSuelo::kBloqueado);
    EXPECT_FALSE(mundo.BloqueaPoligonosPuerta(puerta));
    EXPECT_FALSE(mundo.BloqueaPoligonosExtra(puerta));
    EXPECT_TRUE(mundo.DesbloqueaPoligonosPuerta(puerta));
    EXPECT_FALSE(a->flags & PoligonoSuelo::kBloqueado);
    EXPECT_FALSE(b->flags & PoligonoSuelo::kBloqueado);
    EXPECT_FALSE(mundo.DesbloqueaPoligonosPuerta(puerta));
    // A first polygon blocked already leaves the second alone.
    a->flags |= PoligonoSuelo::kBloqueado;
    EXPECT_FALSE(mundo.BloqueaPoligonosPuerta(puerta));
    EXPECT_FALSE(b->flags & PoligonoSuelo::kBloqueado);
    // No door data.
    EXPECT_FALSE(mundo.BloqueaPoligonosPuerta(comando));
    EXPECT_FALSE(mundo.DesbloqueaPoligonosPuerta(nullptr));

    Bicho gancho("GANCHO_PRUEBA");
    ComporMudo mudo;
    RegistroGancho registro;
    registro.poligonoAlto = a;
    registro.poligonoBajo = b;
    gancho.compor = &mudo;
    gancho.datosTipo = &registro;
    a->flags &= ~PoligonoSuelo::kBloqueado;
    EXPECT_TRUE(mundo.BloqueaPoligonosPuerta(&gancho));
    EXPECT_TRUE(b->flags & PoligonoSuelo::kBloqueado);

    struct Caso {
        bool alto, bajo, resultado, bajoQueda;
    };
    const Caso casos[] = {
        {true, true, true, false},
        {false, true, false, true},
        {true, false, false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.alto << k.bajo);
        a->flags = k.alto ? a->flags | PoligonoSuelo::kBloqueado : a->flags & ~PoligonoSuelo::kBloqueado;
        b->flags = k.bajo ? b->flags | PoligonoSuelo::kBloqueado : b->flags & ~PoligonoSuelo::kBloqueado;
        EXPECT_EQ(mundo.DesbloqueaGancho(&gancho), k.resultado);
        EXPECT_FALSE(a->flags & PoligonoSuelo::kBloqueado);
        EXPECT_EQ((b->flags & PoligonoSuelo::kBloqueado) != 0, k.bajoQueda);
    }
    gancho.compor = nullptr;
    gancho.datosTipo = nullptr;
    puertaPrueba.compor = nullptr;
}

// The sector door registers itself in its scenario's list, where the polygon look-up finds it (and
// only there, not in the polygon's door slot); the list takes a character once and refuses while walked or before the
// world is loaded.
TEST_F(RegistrosPuerto, ListasDeEscenarioYBichoEnPoligono) {
    Bicho* puerta = mundo.FindBicho("PS_OFICINA");
    ASSERT_NE(puerta, nullptr);
    ASSERT_EQ(puerta->poligono->puertaRegistrada, nullptr);
    EXPECT_EQ(mundo.FindBichoEnPoligono(puerta->poligono), puerta);
    EXPECT_EQ(mundo.FindBichoEnPoligono(nullptr), nullptr);
    EXPECT_EQ(mundo.AddBichoSector(puerta), 1);
    EXPECT_EQ(mundo.QuitaBichoSector(puerta), 0);
    EXPECT_EQ(mundo.QuitaBichoSector(puerta), 1);
    EXPECT_EQ(mundo.FindBichoEnPoligono(puerta->poligono), nullptr);
    EXPECT_EQ(mundo.AddBichoSector(nullptr), 1);
    // The polygon's door slot is not the scenario's list: a door held there alone is not found.
    ASSERT_TRUE(mundo.OcupaPoligono(puerta));
    EXPECT_EQ(mundo.FindBichoEnPoligono(puerta->poligono), nullptr);
    EXPECT_TRUE(mundo.DesocupaPoligono(puerta));

    ListaEnlazada<Bicho*>* lista = mundo.listasSector[size_t(puerta->escenario)];
    {
        IteradorLista<Bicho*> recorrido(*lista);
        EXPECT_EQ(mundo.AddBichoSector(puerta), 1);
    }
    mundo.cargado = 0;
    EXPECT_EQ(mundo.AddBichoSector(puerta), 1);
    EXPECT_EQ(mundo.FindBichoEnPoligono(puerta->poligono), nullptr);
    mundo.cargado = 1;
    EXPECT_EQ(mundo.AddBichoSector(puerta), 0);
    EXPECT_EQ(mundo.FindBichoEnPoligono(puerta->poligono), puerta);
}

// A door between places takes its polygon's door slot when it is set up and gives it up when its
// behaviour leaves it; the slot takes one door: the loading door, on the store's polygon after the
// yard door, is refused.
TEST_F(RegistrosPuerto, LaPuertaOcupaElHuecoDeSuPoligonoYLoDejaAlQuitarse) {
    Bicho* puerta = mundo.FindBicho("PU_ALMACEN");
    Bicho* carga = mundo.FindBicho("PU_CARGA");
    ASSERT_TRUE(puerta && carga && puerta->poligono);
    PoligonoSuelo* p = puerta->poligono;
    EXPECT_EQ(p->puertaRegistrada, puerta);
    EXPECT_EQ(carga->poligono, p);
    EXPECT_FALSE(mundo.OcupaPoligono(carga)) << "one door a slot";
    auto* c = dynamic_cast<ComporPuerta*>(puerta->GetComportamiento());
    ASSERT_NE(c, nullptr);
    c->QuitaBicho();
    EXPECT_EQ(p->puertaRegistrada, nullptr);
    EXPECT_EQ(c->SetBicho(puerta), 0);
}

// A polygon in several dive zones of its scenario takes the last one's destination; outside them,
// or where the matching zone names none, the scenario's own.
TEST_F(RegistrosPuerto, DestinoDeBuceoPorZonasDelPoligono) {
    PoligonoSuelo* p = comando->poligono;
    Escenario* e = mundo.GetEscenario(p->GetSector()->GetIndice());
    ASSERT_NE(e, nullptr);
    const int32_t propio = 2;
    e->destinoBuceo = propio;
    const int32_t libre = 120;
    ASSERT_FALSE(p->IsEnZona(libre));
    EXPECT_EQ(mundo.GetDestinoBuceo(p), propio);
    EXPECT_EQ(mundo.GetDestinoBuceo(static_cast<const PoligonoSuelo*>(nullptr)), -1);

    p->SetZona(libre);
    p->SetZona(libre + 1);
    e->zonasBuceo = {{libre, 0, 5}, {libre + 1, 0, 7}, {libre + 2, 0, 9}};
    EXPECT_EQ(mundo.GetDestinoBuceo(p), 7);
    e->zonasBuceo = {{libre, 0, 5}, {libre + 1, 0, -1}};
    EXPECT_EQ(mundo.GetDestinoBuceo(p), propio);
    e->zonasBuceo = {{libre + 2, 0, 9}};
    EXPECT_EQ(mundo.GetDestinoBuceo(p), propio);
}

// Only the characters standing in the zone of that scenario are hidden.
TEST_F(RegistrosPuerto, OcultaLosBichosDeUnaZona) {
    const int32_t zona = 121;
    PoligonoSuelo* p = comando->poligono;
    const int32_t escenario = p->GetSector()->GetIndice();
    ASSERT_FALSE(p->IsEnZona(zona));
    std::vector<Bicho*> fuera;
    for (IteradorLista<Bicho*> it(mundo.bichos.miembros); !it.IsFin(); it.Next())
        if (it.Get()->visible && it.Get()->poligono && it.Get()->poligono != p) fuera.push_back(it.Get());
    ASSERT_FALSE(fuera.empty());
    comando->SetVisible(true);

    mundo.OcultaBichosEnZonaIndice(escenario, zona);
    mundo.OcultaBichosEnZona(escenario, "NO_HAY_TAL_ZONA");
    EXPECT_TRUE(comando->visible);
    p->SetZona(zona);
    mundo.OcultaBichosEnZonaIndice(escenario + 1, zona);
    EXPECT_TRUE(comando->visible);
    mundo.OcultaBichosEnZonaIndice(escenario, zona);
    EXPECT_FALSE(comando->visible);
    for (Bicho* b : fuera) {
        if (!b->poligono->IsEnZona(zona)) {
            EXPECT_TRUE(b->visible) << b->GetNombreToken();
        }
    }
}

// A suggestion replaces a request of priority 1 but not one of priority 2; switching the record
// off leaves nothing observed.
TEST_F(RegistrosPuerto, LaSugerenciaDeObservadoNoPisaOtraSugerencia) {
    PaseBichos* pase = mundo.gestoresMapa->pase.get();
    ASSERT_NE(pase, nullptr);
    Bicho* otro = mundo.FindBicho("SOLDADO1");
    Bicho* tercero = mundo.FindBicho("FRANCOTIRADOR1");
    ASSERT_NE(otro, nullptr);
    ASSERT_NE(tercero, nullptr);
    mundo.SetBichoObservado(comando);
    EXPECT_EQ(pase->Get(), comando);
    mundo.SugiereBichoObservado(otro);
    EXPECT_EQ(pase->Get(), otro);
    mundo.SugiereBichoObservado(tercero);
    EXPECT_EQ(pase->Get(), otro);
    mundo.ApagaBichoObservado();
    EXPECT_EQ(pase->Get(), nullptr);
}
