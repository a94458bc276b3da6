// Seats and hiding seats: once-only seats, the collision list while seated, hiding up to the
// capacity, the drawn list, the exit search's fallback and the saved forms.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAsiento.h"
#include "Juego/Comportamientos/ComporAsientoEscondite.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Vehiculos/AnimadorMontura.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both texts carry the two managers a seat cannot load without. This one also takes the seated out
// of the collision list; kCaja has room for one hider.
const char* const kBanco = "[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .NO_CHOCABLE_DENTRO 1 ]";
const char* const kCaja = "[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .CUANTOS_CABEN 1 ]";

// Holds a world with one seat and two allied bichos, uno and dos. Tests create a component with
// Crea, then drive it through Sienta, Levanta, Esconde and Tick, which also apply the world's
// queued list changes so that listasMundo can be checked at once.
class Asientos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 200 200\nV 0 200\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        PoligonoSuelo* suelo = tabla->GetSector(0)->FindPoligono(50, 50);
        // The seat stands at the centre of the 200 by 200 floor and the two bichos at (50, 50), so
        // expected positions are easy to work out from these numbers.
        asiento.pos[0] = asiento.pos[1] = 100;
        asiento.poligono = suelo;
        asiento.volumen = &cilindro;
        cilindro.Set(10, 20);
        asiento.animador = &animador;
        asiento.habitaculo = &hab;
        hab.cargado = 1;
        hab.dueno = &asiento;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
        for (Bicho* b : {&uno, &dos}) {
            b->pos[0] = b->pos[1] = 50, b->poligono = suelo;
            b->bandoOriginal = b->bando = BANDO_ALIADO;
            b->permisosConduccion = kHabMonta;
        }
        RegistraBichos(mundo, {&asiento, &uno, &dos});
        // Only uno enters the selection and collision lists. Leaving dos out is deliberate:
        // NoChocableDentroSacaYDevuelveSoloAlQueEstaba needs someone who was not in the collision
        // list.
        mundo.AddBichoAListas(&uno, LISTA_SELE | LISTA_CHOC);
        // List changes wait in a queue until this call; before it, listasMundo may not show them.
        mundo.AplicaColas();
        for (int i = 0; i < 2; i++) {
            ocupantes[i].numPlaza = i;
            // These point into hab.plazas, so that vector must not be resized after this.
            ocupantes[i].plaza = &hab.plazas[size_t(i)];
        }
        ocupantes[0].bicho = &uno;
        ocupantes[1].bicho = &dos;
    }
    void TearDown() override {
        // Several tests have already called QuitaBicho on the same component, so a second call has
        // to be harmless.
        if (c) c->QuitaBicho();
        c.reset();
        asiento.animador = nullptr;
        asiento.habitaculo = nullptr;
        asiento.volumen = nullptr;
        VaciaBichos(mundo);
        // The table belongs to the fixture's unique_ptr and the world only borrows it. The world
        // is destroyed after the table, so the pointer is cleared rather than deleted.
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Ownership goes to c, and the typed pointer returned is valid only until the next Crea or
    // TearDown. Storing the new component destroys the previous one, so tests that call this in a
    // loop call QuitaBicho at the end of each round.
    template <class T> T* Crea(const char* texto) {
        auto p = std::make_unique<T>();
        T* r = p.get();
        EXPECT_EQ(p->Init(Nodo(texto)), 0);
        EXPECT_EQ(p->SetBicho(&asiento), 0);
        p->PostInit();
        c = std::move(p);
        hab.UpdateEstado();
        return r;
    }
    // The notice travels as an address cast to an integer and lives on this stack frame, so the
    // component may read it only during Mensaje.
    void Sienta(int i, int32_t evento) {
        AvisoSubida a{&ocupantes[i], 0, 0};
        c->Mensaje(evento, reinterpret_cast<intptr_t>(&a));
        mundo.AplicaColas();
    }
    // The fixture gives occupant i the place i, so the same index serves for both the bicho and
    // the place.
    void Levanta(int i) {
        AvisoBajada a{ocupantes[i].bicho, 0, 0, i, 0, 0, 0, {}, 0};
        c->Mensaje(ComporAsiento::EV_LEVANTA, reinterpret_cast<intptr_t>(&a));
        mundo.AplicaColas();
    }
    void Esconde(Bicho* b) {
        // Here the parameter is the bicho itself, not a notice about it as in Sienta and Levanta.
        c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(b));
        mundo.AplicaColas();
    }
    // Applying the queue after Update lets a list change asked for in this tick be seen by the
    // check that follows.
    void Tick() {
        c->Update();
        mundo.AplicaColas();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    Animador animador;
    Habitaculo hab;
    Bicho asiento{"BANCO"}, uno{"UNO"}, dos{"DOS"};
    OcupanteHabitaculo ocupantes[2];
    std::unique_ptr<Compor> c;
};

} // namespace

TEST_F(Asientos, LecturaExigeLosDosGestores) {
    const struct {
        const char* texto;
        int esperado;
        int32_t receptor;
    } casos[] = {
        {"[ .GESTOR_PASAJEROS [ ] ]", 1, 0},
        {"[ .GESTOR_ANIMACIONES [ ] ]", 1, 0},
        {"[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .TIPO_RECEPCION_IMPACTO BLANDO ]", 0, 0},
        {"[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ ] ]", 0,
         ReceptorImpactos::MODELO_EXACTO},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporAsiento a;
        EXPECT_EQ(a.Init(Nodo(k.texto)), k.esperado);
        EXPECT_EQ(a.cargado, k.esperado == 0 ? 1 : 0);
        EXPECT_EQ(a.tipoReceptor, k.receptor);
        // The hiding seat has the same requirements and also loads without .CUANTOS_CABEN.
        ComporAsientoEscondite e;
        EXPECT_EQ(e.Init(Nodo(k.texto)), k.esperado);
    }
}

TEST_F(Asientos, UnSoloUsoAdmiteAlPrimeroYLuegoANadie) {
    const struct {
        int32_t evento;
        bool cierra;
    } casos[] = {
        {ComporAsiento::EV_SIENTA, true}, {ComporAsiento::EV_SIENTA3, true}, {ComporAsiento::EV_SIENTA2, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.evento);
        // All rounds share one hab, so the offer is renewed before each seat, whatever the last
        // round left there.
        hab.ofreciendo = 1;
        ComporAsiento* a =
            Crea<ComporAsiento>("[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .SOLO_USABLE_UNA_VEZ 1 ]");
        EXPECT_EQ(asiento.tipo, ComporAsiento::kTipo);
        ASSERT_TRUE(hab.PuedeEntrar(&uno));
        Sienta(0, k.evento);
        EXPECT_EQ(hab.PuedeEntrar(&dos), !k.cierra);
        // The setting itself is not consumed when the seat closes.
        EXPECT_EQ(a->soloUnaVez, 1);
        c->QuitaBicho();
    }
}

TEST_F(Asientos, SinAliadosSaleDeLaListaDeSeleccionAlEmpezar) {
    for (uint8_t aliados : {1, 0}) {
        SCOPED_TRACE(int(aliados));
        // The seat is put back in the list and the queue applied before Crea, so that a removal
        // can only come from the component's start.
        mundo.AddBichoAListas(&asiento, LISTA_SELE);
        mundo.AplicaColas();
        // This has to be set before Crea, because the decision to leave the list is taken while
        // the component starts.
        hab.permiteAliados = aliados;
        Crea<ComporAsiento>(kBanco);
        mundo.AplicaColas();
        EXPECT_EQ((asiento.listasMundo & LISTA_SELE) != 0, aliados == 1);
        c->QuitaBicho();
    }
}

TEST_F(Asientos, NoChocableDentroSacaYDevuelveSoloAlQueEstaba) {
    Crea<ComporAsiento>(kBanco);
    Sienta(0, ComporAsiento::EV_SIENTA);
    // The bicho leaves the collision list on sitting and returns on rising. The seat remembers
    // whether it took him out, so dos, who was not there, is not added by mistake.
    EXPECT_FALSE(uno.listasMundo & LISTA_CHOC);
    Levanta(0);
    EXPECT_TRUE(uno.listasMundo & LISTA_CHOC);
    // One not in the collision list is not put there.
    Sienta(1, ComporAsiento::EV_SIENTA);
    Levanta(1);
    EXPECT_FALSE(dos.listasMundo & LISTA_CHOC);
}

TEST_F(Asientos, ElGestorDelAsientoLevantaAlSentadoComoPintaSuPlaza) {
    Vista vista;
    Oido oido;
    uno.vista = &vista;
    uno.oido = &oido;
    // With the seat at (100, 100), the inside offset of 8 in x seats uno at (108, 100), and the
    // outside offset of -25 in y leaves him at (100, 75).
    hab.plazas[0].posDentro[0] = 8;
    hab.plazas[0].tieneExterior = 1;
    hab.plazas[0].posFuera[1] = -25;
    // The manager is driven directly here, with no component; c stays null, which TearDown allows
    // for.
    AnimadorMontura gestor;
    ASSERT_EQ(gestor.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(gestor.SetBicho(&asiento), 0);
    const struct {
        uint8_t pintada;
        int32_t mantieneSentidos;
    } casos[] = {{1, 1}, {0, 1}, {1, 0}};
    for (const auto& k : casos) {
        // Two digits identify the case: 11, 1 and 10.
        SCOPED_TRACE(int(k.pintada) * 10 + k.mantieneSentidos);
        hab.plazas[0].pintada = k.pintada;
        // Senses and visibility start off in each round, so the checks after Sienta prove that
        // sitting turned them on.
        vista.SetActiva(false);
        vista.flags = 0;
        oido.SetActivo(false);
        uno.SetVisible(false);
        AvisoSubida a{&ocupantes[0], 0, 0};
        gestor.Sienta(&a);
        // Sitting shows the bicho even at a place with pintada 0; that flag only decides whether
        // he stays shown on rising.
        EXPECT_TRUE(uno.visibleDeseado);
        EXPECT_EQ(hab.plazas[0].ocupada, 1);
        EXPECT_TRUE(vista.IsActiva());
        EXPECT_TRUE(oido.IsActivo());
        EXPECT_FLOAT_EQ(uno.pos[0], 108);
        EXPECT_FLOAT_EQ(uno.pos[1], 100);
        gestor.Levanta(&uno, 0, k.mantieneSentidos);
        EXPECT_EQ(uno.visibleDeseado, k.pintada);
        EXPECT_EQ(hab.plazas[0].ocupada, 0);
        // Asked off, both senses go at their next update.
        EXPECT_EQ(vista.apagar, k.mantieneSentidos ? 0 : 1);
        EXPECT_EQ(oido.apagar, k.mantieneSentidos ? 0 : 1);
        // Up, at the place's outside point.
        EXPECT_FLOAT_EQ(uno.pos[0], 100);
        EXPECT_FLOAT_EQ(uno.pos[1], 75);
    }
    // A place the seat does not have changes nothing but the senses and the motor.
    uno.SetVisible(false);
    // The seat has two places, so index 5 is out of range and must be tolerated.
    gestor.Levanta(&uno, 5, 1);
    EXPECT_FALSE(uno.visibleDeseado);
    // Both senses are locals of this test while uno belongs to the fixture, so the pointers must
    // be cleared before they go out of scope.
    uno.vista = nullptr;
    uno.oido = nullptr;
}

TEST_F(Asientos, QuienSeLevantaDelBancoConservaSusSentidos) {
    Vista vista;
    Oido oido;
    uno.vista = &vista;
    uno.oido = &oido;
    Crea<ComporAsiento>(kBanco);
    Sienta(0, ComporAsiento::EV_SIENTA);
    // This time the order goes through the component, which must have the manager keep the senses,
    // as in the cases above with mantieneSentidos 1.
    Levanta(0);
    EXPECT_TRUE(vista.IsActiva());
    EXPECT_EQ(vista.apagar, 0);
    EXPECT_TRUE(oido.IsActivo());
    EXPECT_EQ(oido.apagar, 0);
    uno.vista = nullptr;
    uno.oido = nullptr;
}

TEST_F(Asientos, ElSentadoSigueAlAsientoYFlotanteTomaSuAltura) {
    hab.plazas[0].posDentro[0] = 8;
    hab.plazas[0].posDentro[2] = 5;
    for (const char* gestor : {"[ ]", "[ .FLOTANTE 1 ]"}) {
        SCOPED_TRACE(gestor);
        const bool flota = std::string(gestor).find("FLOTANTE") != std::string::npos;
        Crea<ComporAsiento>((std::string("[ .GESTOR_ANIMACIONES ") + gestor + " .GESTOR_PASAJEROS [ ] ]").c_str());
        // The place is filled by hand instead of with EV_SIENTA, so that only the following done
        // by Update is under test.
        hab.plazas[0].ocupada = 1;
        auto o = std::make_unique<OcupanteHabitaculo>(ocupantes[0]);
        hab.ocupantes.push_back(std::move(o));
        asiento.pos[0] = 120;
        asiento.pos[2] = 3;
        asiento.angulo = 0x40000000u; // a quarter turn
        Tick();
        // The quarter turn carries the inside offset (8, 0) to (0, 8), so with the seat at (120,
        // 100) the bicho lands at (120, 108). The tolerance covers rounding in the rotation.
        EXPECT_NEAR(uno.pos[0], 120, 1e-4);
        EXPECT_NEAR(uno.pos[1], 108, 1e-4);
        // Floating, he takes the seat's height, 3, and the place's 5 is not added. Otherwise he is
        // at 5, and the seat's 3 is not added.
        EXPECT_FLOAT_EQ(uno.pos[2], flota ? 3 : 5);
        EXPECT_EQ(uno.angulo, asiento.angulo);
        // The occupant and the seat's pose are undone so that the second manager starts from the
        // same position as the first.
        hab.ocupantes.clear();
        asiento.pos[0] = 100, asiento.pos[2] = 0, asiento.angulo = 0;
        c->QuitaBicho();
    }
}

TEST_F(Asientos, AsientoGuardaYCargaIgual) {
    ComporAsiento* a = Crea<ComporAsiento>(
        "[ .GESTOR_ANIMACIONES [ .FLOTANTE 1 ] .GESTOR_PASAJEROS [ ] .NO_CHOCABLE_DENTRO 1 "
        ".ACERCAMIENTO_POR_LA_ESPALDA 1 .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ] ]");
    EXPECT_EQ(asiento.datosTipo->palabras[0], 1);
    Sienta(0, ComporAsiento::EV_SIENTA);
    const std::vector<uint8_t> bytes = GrabaBloque(*a);
    c->QuitaBicho();
    ComporAsiento otro;
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    // Nothing may be left unread, or whatever follows this block in a longer stream would be read
    // from the wrong point.
    EXPECT_EQ(r->GetRestante(), 0);
    // That uno was taken out of the collision list has to survive the load, or rising later could
    // not put him back.
    EXPECT_EQ(otro.sacado, 1);
    EXPECT_EQ(otro.animador->flotante, 1);
    EXPECT_EQ(asiento.tipo, ComporAsiento::kTipo);
    EXPECT_EQ(asiento.datosTipo, &otro.datos);
    EXPECT_EQ(GrabaBloque(otro), bytes);
    otro.QuitaBicho();
    const std::string texto(bytes.begin(), bytes.end());
    const size_t tag = texto.find("ASIE");
    ASSERT_NE(tag, std::string::npos);
    // The damage falls on the opening tag, on the byte right after its four letters and on the
    // last byte; each alone must make the load fail and leave cargado at 0.
    for (size_t donde : {tag, tag + 4, bytes.size() - 1}) {
        std::vector<uint8_t> roto = bytes;
        roto[donde] ^= 0x55;
        ComporAsiento malo;
        EXPECT_NE(malo.Serializa(0, Lector(roto).get()), 0) << donde;
        EXPECT_EQ(malo.cargado, 0);
    }
}

TEST_F(Asientos, EsconditeParaUnoRechazaAlSegundo) {
    ComporAsientoEscondite* e = Crea<ComporAsientoEscondite>(kCaja);
    EXPECT_EQ(asiento.tipo, ComporAsientoEscondite::kTipoAsiento);
    Esconde(&uno);
    Esconde(&dos);
    EXPECT_TRUE(e->GetGestor().Contiene(&uno));
    EXPECT_FALSE(e->GetGestor().Contiene(&dos));
    // The seat itself joins the drawn list while it has someone hidden.
    EXPECT_TRUE(asiento.listasMundo & LISTA_VISI);
    SalidaEscondite s{&uno, 0, PosMundo{60, 60, 0, uno.poligono}};
    c->Mensaje(ComporEscondite::EV_SALE_EN, reinterpret_cast<intptr_t>(&s));
    mundo.AplicaColas();
    // Its record gone, the seat leaves the drawn list; the second may hide now.
    EXPECT_FALSE(asiento.listasMundo & LISTA_VISI);
    Esconde(&dos);
    EXPECT_TRUE(e->GetGestor().Contiene(&dos));
}

TEST_F(Asientos, ConTodosAbatidosSaleDeLaListaAlTickSiguiente) {
    Crea<ComporAsientoEscondite>("[ .GESTOR_ANIMACIONES [ ] .GESTOR_PASAJEROS [ ] .CUANTOS_CABEN 2 ]");
    Esconde(&uno);
    Esconde(&dos);
    Tick();
    EXPECT_TRUE(asiento.listasMundo & LISTA_VISI);
    // Bit 0x1 is what the seat checks on its hiders. With only uno marked it stays in the drawn
    // list; it leaves at the first tick after dos is marked too.
    uno.flagsEstado |= 0x1;
    Tick();
    EXPECT_TRUE(asiento.listasMundo & LISTA_VISI);
    dos.flagsEstado |= 0x1;
    Tick();
    EXPECT_FALSE(asiento.listasMundo & LISTA_VISI);
}

TEST_F(Asientos, UnEscondidoEnPieSaleDeLaListaCuandoCaducaSuRegistro) {
    Crea<ComporAsientoEscondite>(kCaja);
    Esconde(&uno);
    // A hider's record starts at kTicksPendiente and loses one per Update, so it is still alive
    // after one tick less than that. The next tick ends it, and the seat leaves the list although
    // uno has not come out.
    for (int i = 0; i < ComporEscondite::kTicksPendiente - 1; i++) Tick();
    EXPECT_TRUE(asiento.listasMundo & LISTA_VISI);
    Tick();
    EXPECT_FALSE(asiento.listasMundo & LISTA_VISI);
}

TEST_F(Asientos, SinSitioAlrededorSaleDondeEstaDeEspaldas) {
    // A seat wider than the floor: no direction around it has a polygon.
    cilindro.Set(10, 500);
    ComporAsientoEscondite* e = Crea<ComporAsientoEscondite>(kCaja);
    uno.angulo = 0x10000000u;
    Esconde(&uno);
    // The position is left empty because EV_SALE_HACIA searches for a way out itself, unlike
    // EV_SALE_EN, which is given one.
    SalidaEscondite s{&uno, 0, PosMundo{}};
    c->Mensaje(ComporEscondite::EV_SALE_HACIA, reinterpret_cast<intptr_t>(&s));
    EXPECT_FALSE(e->GetGestor().Contiene(&uno));
    EXPECT_EQ(e->GetDatos().ocupantes, 0);
    EXPECT_FLOAT_EQ(uno.pos[0], 50);
    // Without a way out he stays at (50, 50) and turns half a circle: 0x10000000 + 0x80000000 =
    // 0x90000000.
    EXPECT_EQ(uno.angulo, 0x90000000u);
}

TEST_F(Asientos, EsconditeGuardaYCargaIgual) {
    ComporAsientoEscondite* e = Crea<ComporAsientoEscondite>(
        "[ .GESTOR_ANIMACIONES [ .SIN_ANIMADOR 1 ] .GESTOR_PASAJEROS [ ] .CUANTOS_CABEN 2 .SOLO_USABLE_UNA_VEZ 1 "
        ".AGACHARSE 1 .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ ] ]");
    Esconde(&uno);
    // One tick makes the record's count differ from its starting value, so the check after loading
    // shows that the count was stored and not begun again.
    Tick();
    const std::vector<uint8_t> bytes = GrabaBloque(*e);
    c->QuitaBicho();
    ComporAsientoEscondite otro;
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(otro.GetDatos().capacidad, 2);
    EXPECT_EQ(otro.GetDatos().ocupantes, 1);
    ASSERT_EQ(otro.GetDatos().pendientes.size(), 1u);
    EXPECT_EQ(otro.GetDatos().pendientes[0].ticks, ComporEscondite::kTicksPendiente - 1);
    EXPECT_TRUE(otro.GetGestor().Contiene(&uno));
    EXPECT_EQ(otro.tipoReceptor, ReceptorImpactos::MODELO_EXACTO);
    EXPECT_EQ(asiento.tipo, ComporAsientoEscondite::kTipoAsiento);
    EXPECT_EQ(GrabaBloque(otro), bytes);
    otro.QuitaBicho();
    // A hider count beyond the capacity, and a damaged closing tag, fail the load.
    const std::string texto(bytes.begin(), bytes.end());
    const size_t tag = texto.find("ASIE");
    ASSERT_NE(tag, std::string::npos);
    std::vector<uint8_t> demasiados = bytes;
    // The hider count is 10 bytes from the start of the tag: 4 for the tag, then 2 and 4 more.
    // Setting it to 3 exceeds the capacity of 2. A change in the saved layout before that point
    // needs this offset changed too.
    demasiados[tag + 4 + 2 + 4] = 3;
    std::vector<uint8_t> cola = bytes;
    cola.back() ^= 0x55;
    for (const auto& roto : {demasiados, cola}) {
        ComporAsientoEscondite malo;
        EXPECT_NE(malo.Serializa(0, Lector(roto).get()), 0);
        // A load that fails, early or at the very last byte, must leave the component inactive.
        EXPECT_FALSE(malo.IsActivo());
    }
}
