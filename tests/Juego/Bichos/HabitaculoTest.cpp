// Compartments: the reader, place choice and drivers, the offer word, reservations, exits, the
// side it reports, random picks, the warning of occupants, and the occupants' models hung on the
// owner's with the exit animation's placement.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An entity that records the events it receives.
class BichoEco : public Bicho {
public:
    using Bicho::Bicho;
    // Copies each notice out through the pointer packed in `parametro`, so a test can read it
    // after the notifying call has returned. The base handler is not called, so `dueno` records an
    // event without the base reaction to it.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        eventos.push_back(evento);
        if (evento == kEventoEntraHabitaculo) entrada = *reinterpret_cast<AvisoSubida*>(parametro);
        if (evento == kEventoSaleHabitaculo) salida = *reinterpret_cast<AvisoBajada*>(parametro);
    }
    std::vector<int32_t> eventos;
    AvisoSubida entrada{};
    AvisoBajada salida{};
};

// Place 0 is the driver's and has the one exit table, place 1 is drawn, and place 2 carries an
// outside point. Several tests below rely on this order, since passengers get 1 and then 2.
const char* const kCamionTres = "[ .TIPO CAMION .POS_DEFECTO_SALIDA ( 2 0 0 ) .ANG_DEFECTO_SALIDA 90"
                                " .DATOS ( [ .FLAGS ( COND ) .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO ] ) ]"
                                " [ .FLAGS ( PINT ) ] [ .EXTERIOR [ .XYZ_FUERA ( 1 2 3 ) .ANGULOFUERA 180 ] ] ) ]";

class HabitaculoPrueba : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(parser.Init(), 0); }
    // Runs after the test body's locals are destroyed, so a test that leaves its own entities
    // inside has to call `hab.Release()` itself before it ends. Documents are freed before the
    // parser, because `FreeDocumento` goes through it.
    void TearDown() override {
        hab.Release();
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
    }
    // The document is kept in `documentos` until teardown, so the returned root stays valid for
    // the whole test. Text that does not parse gives null.
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    // Returns -1 when the text itself does not parse, which keeps a mistake in the test's text
    // apart from the loader's own results, 0 for loaded and 1 for refused.
    int Carga(const char* texto) {
        NodoMsb* n = Nodo(texto);
        if (!n) return -1;
        return hab.Load(&dueno, n);
    }
    // A soldier of the given side that may ride both ways.
    static void Pasajero(Bicho& b, int32_t bando) {
        b.bandoOriginal = b.bando = bando;
        // An allied rider is checked against `kHabMonta` and a German one against
        // `kHabMontaAleman`. Holding both bits lets the same helper serve either side, so a
        // refusal in a test comes from something other than permissions.
        b.permisosConduccion = kHabMonta | kHabMontaAleman;
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    BichoEco dueno{"CAMION1"};
    Habitaculo hab;
};

TEST(TiposHabitaculo, NombresExactosYDesconocido) {
    EXPECT_EQ(FindTipoHabitaculo("PATRULLERA"), 2);
    EXPECT_EQ(GetCapacidadesTipoHab(2), 0x1A7u);
    EXPECT_EQ(GetPermisoTipoHab(2), 0x40u);
    EXPECT_EQ(FindTipoHabitaculo("CABALLO"), 19);
    // Names match by exact case. A miss gives `HAB_DESCONOCIDO`, whose capabilities read as 0
    // instead of indexing outside the table.
    EXPECT_EQ(FindTipoHabitaculo("patrullera"), HAB_DESCONOCIDO);
    EXPECT_EQ(GetCapacidadesTipoHab(HAB_DESCONOCIDO), 0u);
    EXPECT_EQ(FindEstadoFisico("FST_SUJETANDO_GANCHO"), 43);
    EXPECT_EQ(FindEstadoFisico("FST_EN_PARACAIDAS"), 42);
    EXPECT_EQ(FindEstadoFisico(""), -1);
}

TEST_F(HabitaculoPrueba, LeeLugaresFlagsYTablas) {
    // The unknown flag word `RARO` and the unknown state `X` are skipped without failing the load.
    // `.PERMITE_ALEMANES` is given and `.PERMITE_ALIADOS` is not, so the checks below cover both a
    // read value and a default of 1.
    ASSERT_EQ(Carga("[ .TIPO PATRULLERA .FLAGS ( OBVIA_BANDOS NO_SIEMPRE_CONTIENE \"\" RARO ) .PERMITE_ALEMANES 0"
                    " .DATOS ( [ .FLAGS ( COND PINT ) .ENTRADA ( [ .ESTADO_FISICO FST_NADANDO ] [ .ESTADO_FISICO X ] )"
                    " .ANGULODENTRO 180 .XYZ_DENTRO ( 1 2 3 ) ] [ .EXTERIOR [ .XYZ_FUERA ( 4 5 6 ) ] ] ) ]"),
              0);
    EXPECT_EQ(hab.tipo, 2);
    EXPECT_EQ(hab.capacidades, 0x1A7u);
    EXPECT_EQ(hab.obviaBandos, 1);
    EXPECT_EQ(hab.siempreContiene, 0);
    EXPECT_EQ(hab.permiteAliados, 1);
    EXPECT_EQ(hab.permiteAlemanes, 0);
    ASSERT_EQ(hab.numPlazas, 2u);
    EXPECT_EQ(hab.plazas[0].conductor, 1);
    EXPECT_EQ(hab.plazas[0].pintada, 1);
    // Entries are indexed by physical state, and `FST_NADANDO` is 5. Listing a state permits it
    // even with no `.SEC`, in which case the animation stays at -1.
    EXPECT_EQ(hab.plazas[0].entradas[5].permitido, 1);
    EXPECT_EQ(hab.plazas[0].entradas[5].animacion, -1);
    // Angles are stored as fractions of a 32-bit full turn: 180 degrees is half of 2^32, or
    // 0x80000000.
    EXPECT_EQ(hab.plazas[0].anguloDentro, 0x80000000u);
    EXPECT_EQ(hab.plazas[0].posDentro[2], 3.0f);
    EXPECT_EQ(hab.plazas[1].tieneExterior, 1);
    EXPECT_EQ(hab.plazas[1].posFuera[1], 5.0f);
    EXPECT_EQ(hab.plazas[1].numero, 1);
    EXPECT_EQ(hab.plazas[0].animDentro, -1);
    EXPECT_EQ(hab.cargado, 1);
    EXPECT_EQ(hab.valido, 1);
}

TEST_F(HabitaculoPrueba, TipoMalEscritoDejaCapacidadesCero) {
    // `Camion` differs from `CAMION` only in case, so the kind is unknown, yet the load succeeds.
    // With capabilities at 0 no driver's place is demanded and the plain place is kept, whereas a
    // real `CAMION` without `COND` ends with none.
    ASSERT_EQ(Carga("[ .TIPO Camion .DATOS ( [ ] ) ]"), 0);
    EXPECT_EQ(hab.tipo, HAB_DESCONOCIDO);
    EXPECT_EQ(hab.capacidades, 0u);
    EXPECT_EQ(hab.numPlazas, 1u);
}

TEST_F(HabitaculoPrueba, SinDatosFallaYNoHaceNada) {
    // A missing `.DATOS` and an empty one are refused alike. The compartment must then still
    // answer calls: entering gives null and the occupant count is 0.
    for (const char* t : {"[ .TIPO CAMION ]", "[ .TIPO CAMION .DATOS ( ) ]"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Carga(t), 1);
        EXPECT_EQ(hab.cargado, 0);
        Bicho b("S");
        EXPECT_EQ(hab.Entra(&b, 0), nullptr);
        EXPECT_EQ(hab.GetNumOcupantes(), 0);
    }
}

TEST_F(HabitaculoPrueba, CamionSinCondNoAdmiteANadie) {
    // All bits start set, so the check below proves that loading clears the three offer bits and
    // did not merely find them at zero.
    dueno.flagsC = 0xFFFFFFFFu;
    ASSERT_EQ(Carga("[ .TIPO CAMION .DATOS ( [ ] [ ] [ ] ) ]"), 0);
    EXPECT_EQ(hab.numPlazas, 0u);
    EXPECT_EQ(dueno.flagsC & (kHabMonta | kHabMontaAleman | 0x8u), 0u);
    Bicho b("S");
    Pasajero(b, BANDO_ALEMAN);
    // With both riding permissions and the driving bit 0x8, the entity lacks nothing, so the
    // refusal can come only from there being no places.
    b.permisosConduccion |= 0x8;
    EXPECT_EQ(hab.Entra(&b, 0), nullptr);
}

// A kind with a driver but no driver's place has no usable places: its save holds none, and what
// a load makes saves the same bytes.
TEST_F(HabitaculoPrueba, SinPlazasUsablesGuardaYCargaIgual) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    // The global world is swapped for a local one that holds the owner, and the old pointer goes
    // back at the end, after the local world has been emptied.
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&dueno});
    // The first text marks no driver's place and the second marks one, so the round trip is tested
    // both for the case without usable places and for an ordinary one.
    for (const char* texto : {"[ .TIPO ASCENSOR .DATOS ( [ ] [ ] ) ]",
                              "[ .TIPO ASCENSOR .DATOS ( [ .FLAGS ( COND ) ] [ .FLAGS ( PINT ) ] ) ]"}) {
        SCOPED_TRACE(texto);
        ASSERT_EQ(Carga(texto), 0);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(hab.Serializa(1, &w), 0);
        const std::vector<uint8_t> bytes = BytesEscritos(w);
        Habitaculo otro;
        auto r = Lector(bytes);
        ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
        // Nothing may be left unread: a reader and a writer that disagree about what is stored
        // when there are no places would show up here as a remainder.
        EXPECT_EQ(r->GetRestante(), 0);
        EXPECT_EQ(otro.numPlazas, hab.numPlazas);
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(otro.Serializa(1, &w2), 0);
        // Saving the loaded copy again and comparing bytes covers every stored field, including
        // those that no check names.
        EXPECT_EQ(BytesEscritos(w2), bytes);
        hab.Release();
    }
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

// Saving a compartment leaves the running game as it was: its driver still holds the wheel and
// each place still knows its occupant.
TEST_F(HabitaculoPrueba, GuardarNoSueltaALosOcupantes) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    ASSERT_EQ(Carga(kCamionTres), 0);
    Bicho a("A"), d("D");
    Pasajero(a, BANDO_ALEMAN);
    Pasajero(d, BANDO_ALEMAN);
    d.permisosConduccion |= 0x8;
    RegistraBichos(mundo, {&dueno, &a, &d});
    OcupanteHabitaculo* oa = hab.Entra(&a, 0);
    OcupanteHabitaculo* od = hab.Entra(&d, 0);
    ASSERT_NE(oa, nullptr);
    ASSERT_NE(od, nullptr);
    ASSERT_EQ(hab.GetConductor(), od);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(hab.Serializa(1, &w), 0);
    // Saving must not detach anything, so both directions are checked after it: the driver's
    // record is still the same pointer, and the passenger's place still refers to its record.
    EXPECT_EQ(hab.GetConductor(), od);
    EXPECT_EQ(hab.plazas[size_t(oa->numPlaza)].ocupante, oa);
    // The loaded copy finds both again.
    Habitaculo otro;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(otro.GetConductor(), nullptr);
    // The copy refers to the same living entities and not to duplicates, so for a while two
    // compartments hold records of `a` and `d`. Both are released while the entities still exist.
    EXPECT_EQ(otro.GetConductor()->bicho, &d);
    EXPECT_EQ(otro.plazas[size_t(oa->numPlaza)].ocupante->bicho, &a);
    otro.Release();
    hab.Release();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

TEST_F(HabitaculoPrueba, PasajerosYConductorSeReparten) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    Bicho a("A"), b("B"), c("C"), d("D");
    for (Bicho* x : {&a, &b, &c}) Pasajero(*x, BANDO_ALEMAN);
    Pasajero(d, BANDO_ALEMAN);
    d.permisosConduccion |= 0x8;

    OcupanteHabitaculo* oa = hab.Entra(&a, 0);
    ASSERT_NE(oa, nullptr);
    // Without the 0x8 permission a rider passes over the driver's place 0, although it is free and
    // comes first, and gets place 1.
    EXPECT_EQ(oa->numPlaza, 1);
    EXPECT_EQ(a.dentroDe, &dueno);
    EXPECT_EQ(a.visible, 1); // a lorry carries its occupants
    OcupanteHabitaculo* ob = hab.Entra(&b, 0);
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(ob->numPlaza, 2);
    // Passenger places full, driver's free: the offer keeps only the permission bit.
    EXPECT_EQ(dueno.flagsC & 0x8u, 0x8u);
    EXPECT_EQ(dueno.flagsC & (kHabMonta | kHabMontaAleman), 0u);

    // A rider is no longer let in; the place choice itself gives the driver's place undriven.
    EXPECT_EQ(hab.Entra(&c, 0), nullptr);
    // `ElegirPlaza` skips the entry check that has just refused `c`, and falls back on the
    // driver's place when no passenger place is left. Sitting there without 0x8 does not make `c`
    // the driver.
    OcupanteHabitaculo* oc = hab.ElegirPlaza(&c, nullptr);
    ASSERT_NE(oc, nullptr);
    EXPECT_EQ(oc->numPlaza, 0);
    EXPECT_EQ(hab.plazas[0].conduciendo, 0);
    EXPECT_EQ(hab.GetConductor(), nullptr);
    EXPECT_EQ(hab.Entra(&d, 0), nullptr); // full
    // The two successful `Entra` calls are counted. The refused ones and the direct `ElegirPlaza`
    // leave the counter alone.
    EXPECT_EQ(hab.contadorCambios, 2);

    hab.LiberaPlaza(&c, 0);
    EXPECT_EQ(c.dentroDe, nullptr);
    // The second argument travels unchanged to the owner in the entry event, where it is read back
    // as `valor`, 7.
    OcupanteHabitaculo* od = hab.Entra(&d, 7);
    ASSERT_NE(od, nullptr);
    EXPECT_EQ(od->numPlaza, 0);
    EXPECT_EQ(hab.plazas[0].conduciendo, 1);
    EXPECT_EQ(hab.GetConductor(), od);
    EXPECT_EQ(dueno.flagsC & (kHabMonta | kHabMontaAleman | 0x8u), 0u);
    EXPECT_EQ(dueno.entrada.ocupante, od);
    EXPECT_EQ(dueno.entrada.valor, 7);
    hab.Release(); // the occupants are this test's own and go before the fixture
}

// The world deletes entities one by one: an occupant deleted before its vehicle must leave no
// record behind for the vehicle's own release to read.
TEST_F(HabitaculoPrueba, UnOcupanteBorradoSaleDelHabitaculo) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    // `OlvidaEnlaces` is called on the owner, which reaches the compartment through this pointer.
    // It is cleared afterwards because `hab` is destroyed before `dueno`, being declared after it.
    dueno.habitaculo = &hab;
    Bicho a("A"), b("B");
    Pasajero(a, BANDO_ALEMAN);
    Pasajero(b, BANDO_ALEMAN);
    ASSERT_NE(hab.Entra(&a, 0), nullptr);
    ASSERT_EQ(hab.AddReserva(&b, 2, 1), 0);
    // Taken before the entities are forgotten, so the last check can show that exactly one
    // reservation was withdrawn from place 2. Forgetting has to undo reservations as well as
    // occupancy.
    const int32_t reservasPlaza = hab.plazas[2].numReservas;
    dueno.OlvidaEnlaces(&a);
    dueno.OlvidaEnlaces(&b);
    dueno.habitaculo = nullptr;
    EXPECT_EQ(hab.GetNumOcupantes(), 0);
    EXPECT_EQ(hab.FindOcupante(&a), nullptr);
    EXPECT_EQ(hab.FindReserva(&b), nullptr);
    EXPECT_EQ(hab.plazas[1].ocupante, nullptr);
    EXPECT_EQ(hab.plazas[2].numReservas, reservasPlaza - 1);
}

TEST_F(HabitaculoPrueba, EntradaSegunBandoYPermisos) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    struct Caso {
        int32_t bando;
        uint32_t permisos;
        bool entra;
    };
    // Each side needs its own riding bit, and the other side's bit does not help. A neutral entity
    // needs none, and the last row gets in on 0x8 alone because the driver's place is free.
    const Caso casos[] = {
        {BANDO_ALIADO, kHabMonta, true},
        {BANDO_ALIADO, kHabMontaAleman, false},
        {BANDO_ALEMAN, kHabMontaAleman, true},
        {BANDO_ALEMAN, kHabMonta, false},
        {BANDO_NEUTRAL, 0, true},
        {BANDO_ALIADO, 0x8, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bando << " " << c.permisos);
        Bicho b("S");
        b.bandoOriginal = b.bando = c.bando;
        b.permisosConduccion = c.permisos;
        EXPECT_EQ(hab.PuedeEntrar(&b), c.entra);
    }
}

TEST_F(HabitaculoPrueba, ReservaSobrePlazaOcupadaNoBloquea) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    Bicho a("A"), b("B");
    Pasajero(a, BANDO_ALEMAN);
    Pasajero(b, BANDO_ALEMAN);
    // The three places are numbered 0 to 2, so reserving place 3 is refused with 1.
    EXPECT_EQ(hab.AddReserva(&b, 3, 0), 1);
    ASSERT_EQ(hab.AddReserva(&b, 1, 5), 0);
    EXPECT_TRUE(hab.IsPlazaReservada(1));
    ASSERT_NE(hab.OcupaPlaza(&a, 1), nullptr);
    // `b` reserved place 1, but `a` has been put there directly. Entry still succeeds with the
    // next passenger place, 2. The reservation is used up all the same, and its value 5 reaches
    // the owner in the event.
    OcupanteHabitaculo* o = hab.Entra(&b, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->numPlaza, 2);
    EXPECT_EQ(o->obtuvoReservada, 0);
    EXPECT_EQ(hab.FindReserva(&b), nullptr);
    EXPECT_FALSE(hab.IsPlazaReservada(1));
    EXPECT_EQ(dueno.entrada.valorReserva, 5);
    hab.Release(); // the occupants are this test's own and go before the fixture
}

TEST_F(HabitaculoPrueba, OfertaRetenidaMientrasGiraYDevueltaAlParar) {
    // The flag allows the owner to be off the ground. There is no floor polygon here, so without
    // it the offer would be withheld for that reason and the turn would not be what is tested.
    ASSERT_EQ(Carga("[ .TIPO CAMION .FLAGS ( PUEDE_ESTAR_SEPARADO_DEL_SUELO ) .DATOS ( [ .FLAGS ( COND ) ] [ ] ) ]"),
              0);
    hab.SavePosDueno();
    uint32_t antes = dueno.flagsC;
    ASSERT_NE(antes, 0u);
    // 0x1000 is about 0.0003 degrees of a 2^32 turn, so even the slightest change from the saved
    // pose counts as turning.
    dueno.angulo += 0x1000;
    hab.UpdatePosicion();
    EXPECT_EQ(dueno.flagsC, 0u);
    Bicho a("A");
    Pasajero(a, BANDO_ALEMAN);
    ASSERT_NE(hab.OcupaPlaza(&a, 1), nullptr); // a change while withheld stays withheld
    hab.UpdateEstado();
    EXPECT_EQ(dueno.flagsC, 0u);
    // The owner has not moved since the previous update, so the offer comes back. It is worked out
    // afresh and not restored as it was: place 1 was taken meanwhile, which leaves only the
    // driver's bit 0x8.
    hab.UpdatePosicion();
    EXPECT_EQ(dueno.flagsC, 0x8u);
    hab.Release(); // the occupants are this test's own and go before the fixture
}

TEST_F(HabitaculoPrueba, SinSueloLaOfertaSeRetiene) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    hab.SavePosDueno();
    // Checked first so that the zero below is known to come from the update and not from an offer
    // that was empty already.
    ASSERT_NE(dueno.flagsC, 0u);
    hab.UpdatePosicion(); // no floor polygon: off the ground
    EXPECT_EQ(dueno.flagsC, 0u);
    EXPECT_EQ(hab.ofertaRetenida, 1);
}

TEST_F(HabitaculoPrueba, SalidaNoPermitidaUsaElPuntoPorDefecto) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    dueno.pos[0] = 10;
    dueno.pos[1] = 20;
    Bicho a("A");
    Pasajero(a, BANDO_ALEMAN);
    OcupanteHabitaculo* o = hab.Entra(&a, 0);
    ASSERT_NE(o, nullptr);
    float pos[3] = {};
    uint32_t ang = 0;
    int32_t anim = 0;
    // Starts true so that the false checked below must have been written by the call.
    bool exito = true;
    hab.GetPosAnimPlaza(o, 5, pos, nullptr, &ang, &anim, &exito);
    EXPECT_FALSE(exito);
    // Place 1 has no exit table, so state 5 is not permitted and the default exit applies: offset
    // (2, 0, 0) from the owner at (10, 20) gives (12, 20), and 90 degrees gives 0x40000000.
    EXPECT_FLOAT_EQ(pos[0], 12.0f);
    EXPECT_FLOAT_EQ(pos[1], 20.0f);
    EXPECT_EQ(ang, 0x40000000u);
    hab.GetPosAnimPlaza(o, 44, pos, nullptr, &ang, &anim, &exito);
    EXPECT_FALSE(exito);

    InteraccionBicho uso;
    a.interaccion = &uso;
    uso.ocupanteHab = o;
    // Leaving takes two steps. This call drops the occupant's record and notifies the owner, but
    // the place counts as used until `LiberaPlaza`. A second call for the same entity finds no
    // record and returns false.
    EXPECT_TRUE(hab.AnimaOcupante(&a, 1, false));
    EXPECT_EQ(uso.ocupanteHab, nullptr); // the freed record is not kept
    a.interaccion = nullptr;
    EXPECT_EQ(dueno.eventos.back(), kEventoSaleHabitaculo);
    EXPECT_EQ(dueno.salida.bicho, &a);
    EXPECT_EQ(dueno.salida.numPlaza, 1);
    EXPECT_EQ(hab.GetNumOcupantes(), 0);
    EXPECT_EQ(hab.GetNumPlazasUsadas(), 1); // still taken until freed
    hab.LiberaPlaza(&a, 1);
    EXPECT_EQ(hab.GetNumPlazasUsadas(), 0);
    EXPECT_FALSE(hab.AnimaOcupante(&a, 1, false));
    hab.LiberaPlaza(&a, 99); // out of range does nothing
}

TEST_F(HabitaculoPrueba, BandoYMarcaDeJugador) {
    ASSERT_EQ(Carga(kCamionTres), 0); // lorry: capabilities 0x117 change sides
    dueno.bandoOriginal = dueno.bando = BANDO_NEUTRAL;
    EXPECT_EQ(hab.GetBando(), BANDO_NEUTRAL);
    Bicho j("J");
    Pasajero(j, BANDO_ALIADO);
    j.flagsControl = 0x2;
    ASSERT_NE(hab.Entra(&j, 0), nullptr);
    EXPECT_EQ(hab.GetBando(), BANDO_ALIADO);
    EXPECT_EQ(dueno.flagsControl & 0x800u, 0x800u);
    // The side already reads as allied, but this query looks further: it stays false until the
    // occupant has a `Personaje` carrying the 0x1000000 option.
    EXPECT_FALSE(HasOcupanteAliado(&hab));
    Personaje p;
    p.opcionesPaso = 0x1000000;
    j.personaje = &p;
    EXPECT_TRUE(HasOcupanteAliado(&hab));
    j.personaje = nullptr;
    hab.LiberaPlaza(&j, 1);
    // Both the owner's 0x800 mark and the reported side come from the occupants, so freeing the
    // place takes them back without any separate reset.
    EXPECT_EQ(dueno.flagsControl & 0x800u, 0u);
    EXPECT_EQ(hab.GetBando(), BANDO_NEUTRAL);
}

TEST_F(HabitaculoPrueba, AzarYPasajeros) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    EXPECT_EQ(hab.GetOcupanteAzar(), nullptr);
    Bicho d("D"), a("A"), b("B");
    Pasajero(d, BANDO_ALEMAN);
    d.permisosConduccion |= 0x8;
    Pasajero(a, BANDO_ALEMAN);
    Pasajero(b, BANDO_ALEMAN);
    OcupanteHabitaculo* od = hab.Entra(&d, 0);
    ASSERT_NE(od, nullptr);
    uint32_t semilla = hab.aleatorio.GetSemilla();
    EXPECT_EQ(hab.GetOcupanteAzar(), od);
    EXPECT_EQ(hab.aleatorio.GetSemilla(), semilla); // one occupant: no draw
    // The driver is the sole occupant and is not a passenger, so both passenger queries give null
    // where `GetOcupanteAzar` returned him.
    EXPECT_EQ(hab.GetPasajeroAzar(), nullptr);
    EXPECT_EQ(hab.GetPasajeroMasVida(), nullptr);
    a.vida = 5;
    b.vida = 9;
    ASSERT_NE(hab.Entra(&a, 0), nullptr);
    ASSERT_NE(hab.Entra(&b, 0), nullptr);
    EXPECT_EQ(hab.GetPasajeroMasVida()->bicho, &b);
    OcupanteHabitaculo* p = hab.GetPasajeroAzar();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, od);
    // With two passengers to choose between, a number is drawn and the seed moves on. The checks
    // accept either passenger, so they do not depend on the sequence.
    EXPECT_NE(hab.aleatorio.GetSemilla(), semilla);
    hab.Release(); // the occupants are this test's own and go before the fixture
}

TEST_F(HabitaculoPrueba, AvisoSoloAlBandoAleman) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    BichoEco j("J"), s("S"), k("K");
    Pasajero(j, BANDO_ALIADO);
    j.flagsControl = 0x2;
    Pasajero(s, BANDO_ALEMAN);
    Pasajero(k, BANDO_ALIADO);
    k.flagsControl = 0x2;
    k.flagsEstado = 0x400000;
    // All three ask for place 0, and each still gets a record: a place already taken is no reason
    // for refusal while others are free.
    for (Bicho* x : {static_cast<Bicho*>(&j), static_cast<Bicho*>(&s), static_cast<Bicho*>(&k)})
        ASSERT_NE(hab.OcupaPlaza(x, 0), nullptr);
    s.eventos.clear();
    k.eventos.clear();
    Bicho aliado("X"), aleman("Y");
    aliado.bando = BANDO_ALIADO;
    aleman.bando = BANDO_ALEMAN;
    hab.AvisaOcupantes(&aliado);
    EXPECT_EQ(hab.alertado, 0);
    EXPECT_TRUE(s.eventos.empty());
    hab.AvisaOcupantes(&aleman);
    EXPECT_EQ(hab.alertado, 1);
    // `j` and `k` both carry 0x2, but `k` also has state bit 0x400000 and is warned while `j` is
    // not. The list of `j` was never cleared, so this also shows that taking a place sent him
    // nothing.
    EXPECT_TRUE(j.eventos.empty());
    EXPECT_EQ(s.eventos, std::vector<int32_t>{kEventoAvisoHabitaculo});
    EXPECT_EQ(k.eventos, std::vector<int32_t>{kEventoAvisoHabitaculo});
    hab.Release(); // the occupants are this test's own and go before the fixture
}

TEST_F(HabitaculoPrueba, RecorridoBloqueaNuevosOcupantes) {
    ASSERT_EQ(Carga(kCamionTres), 0);
    Bicho a("A"), b("B");
    Pasajero(a, BANDO_ALEMAN);
    Pasajero(b, BANDO_ALEMAN);
    ASSERT_NE(hab.OcupaPlaza(&a, 1), nullptr);
    // From here until `EndOcupantes` the set of occupants may not grow. Place 0 is free, yet both
    // occupying and reserving it are refused, while removing the current occupant is allowed.
    hab.BeginOcupantes();
    EXPECT_EQ(hab.OcupaPlaza(&b, 0), nullptr);
    EXPECT_EQ(hab.AddReserva(&b, 0, 0), 1);
    EXPECT_EQ(hab.GetOcupanteActual()->bicho, &a);
    // Removes the current occupant and hands its record to the caller, leaving the walk on the
    // next one. With a single occupant the walk is therefore at its end without a separate step
    // forward.
    auto o = hab.LiberaPlazaActual();
    ASSERT_TRUE(o);
    EXPECT_TRUE(hab.IsFinOcupantes());
    hab.EndOcupantes();
    EXPECT_EQ(hab.GetNumPlazasUsadas(), 0);
    EXPECT_NE(hab.OcupaPlaza(&b, 0), nullptr);
    hab.Release(); // the occupants are this test's own and go before the fixture
}

// An occupant with a model whose walk moves it 2 units at 90 degrees to its heading, 1 up, and
// turns it 45 degrees; the owner has a model of its own.
class HabitaculoAnimado : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        ASSERT_NO_FATAL_FAILURE(
            EscribeAni("SALIDA.ANI", "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
                                     ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE .CICLICA 1 ] "
                                     "[ .SEC ANDAR .ANGGEN 45 .POSRELGEN ( 90 2 1 ) ] ) ] ) ] ) ]\n"));
        ASSERT_EQ(modelo.Init("PRUEBA", nullptr, 0, 1), 0);
        ASSERT_EQ(modelo.LoadRepresentacion("SALIDA.ANI"), 0);
        ocupante.animador = &modelo;
        dueno.animador = &modeloDueno;
        ocupante.bandoOriginal = ocupante.bando = BANDO_ALEMAN;
        ocupante.permisosConduccion = kHabMonta | kHabMontaAleman;
        // A position with three different coordinates and a heading of 90 degrees make a swapped
        // axis or a forgotten owner rotation visible in the exit results.
        dueno.pos[0] = 10, dueno.pos[1] = 20, dueno.pos[2] = 5;
        dueno.angulo = 0x40000000u;
    }
    // The compartment is released while the animators are still attached, and they are detached
    // before `modelo` is freed. The base teardown comes last because the parser and the
    // representation manager are inherited from it.
    void TearDown() override {
        hab.Release();
        ocupante.animador = nullptr;
        dueno.animador = nullptr;
        modelo.Libera();
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    int Carga(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return -1;
        documentos.push_back(d);
        return hab.Load(&dueno, d->GetRaiz());
    }

    std::vector<DocumentoMsb*> documentos;
    Animador modelo, modeloDueno;
    BichoEco dueno{"CAMION1"};
    Bicho ocupante{"A"};
    Habitaculo hab;
};

TEST_F(HabitaculoAnimado, VehiculoLlevaElModeloYLaSalidaSeColocaPorLaAnimacion) {
    // Place 1 is not marked `PINT`, and its two exits differ on purpose: `ANDAR` exists in the
    // occupant's set, while `NADAR` does not and so leads to the fallback.
    ASSERT_EQ(Carga("[ .TIPO CAMION .FLAGS ( ENGANCHA_AVANCE ) .DATOS ( [ .FLAGS ( COND ) ]"
                    " [ .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO .SEC ANDAR ] [ .ESTADO_FISICO FST_NADANDO"
                    " .SEC NADAR ] ) ] ) ]"),
              0);
    OcupanteHabitaculo* o = hab.Entra(&ocupante, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->numPlaza, 1);
    EXPECT_EQ(modelo.GetEnganche(), &dueno);
    EXPECT_EQ(ocupante.dentroDe, &dueno);
    // A place not drawn lets the model go; carried along, the owner leads it.
    hab.EnlazaAnimadorOcupante(o);
    EXPECT_EQ(modelo.GetEnganche(), nullptr);
    EXPECT_EQ(modelo.GetLider(), &dueno);
    EXPECT_EQ(modeloDueno.GetSeguidor(), &ocupante);

    // The walk leaves at 90 + 90 degrees, 2 away and 1 up, turned by 45 degrees more.
    float pos[3] = {};
    uint32_t ang = 0;
    int32_t anim = 0;
    bool exito = false;
    hab.GetPosAnimPlaza(o, 1, pos, nullptr, &ang, &anim, &exito);
    EXPECT_TRUE(exito);
    EXPECT_EQ(anim, FindIdAnimacion("ANDAR"));
    // Heading 180 and distance 2 take x from 10 to 8 and leave y at 20, while z goes from 5 to 6.
    // The final heading is 90 + 45 = 135 degrees, or 0x60000000.
    EXPECT_NEAR(pos[0], 8.0f, 1e-4);
    EXPECT_NEAR(pos[1], 20.0f, 1e-4);
    EXPECT_FLOAT_EQ(pos[2], 6.0f);
    EXPECT_EQ(ang, 0x60000000u);
    // Without the animation in the occupant's set: the default exit, at the owner.
    hab.GetPosAnimPlaza(o, 5, pos, nullptr, &ang, &anim, &exito);
    EXPECT_FALSE(exito);
    // This text gives no default exit, so the offset is zero and the result is the owner's own x
    // and heading.
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    EXPECT_EQ(ang, 0x40000000u);

    // Leaving a place not drawn, the exit plays hung on the vehicle; the lead is dropped.
    ocupante.visible = 0;
    EXPECT_TRUE(hab.AnimaOcupante(&ocupante, 1, true));
    EXPECT_EQ(ocupante.visible, 1);
    EXPECT_EQ(modelo.GetEnganche(), &dueno);
    EXPECT_EQ(modelo.GetLider(), nullptr);
    EXPECT_EQ(modeloDueno.GetSeguidor(), nullptr);
    // The hook lasts through the exit and ends here with the place, along with `dentroDe`.
    hab.LiberaPlaza(&ocupante, 1);
    EXPECT_EQ(modelo.GetEnganche(), nullptr);
    EXPECT_EQ(ocupante.dentroDe, nullptr);
}

TEST_F(HabitaculoAnimado, AsientoMuestraYLlevaSoloLaPlazaPintada) {
    struct Caso {
        const char* descripcion;
        bool pintada;
    };
    const Caso casos[] = {
        {"[ .TIPO SILLA .DATOS ( [ .FLAGS ( PINT ) .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO .SEC ANDAR ] ) ] ) ]", true},
        {"[ .TIPO SILLA .DATOS ( [ .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO .SEC ANDAR ] ) ] ) ]", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        hab.Release();
        ASSERT_EQ(Carga(c.descripcion), 0);
        // Shown before each entry, so that the hidden state expected for the undrawn place can
        // only come from entering it.
        ocupante.SetVisible(true);
        ASSERT_NE(hab.Entra(&ocupante, 0), nullptr);
        EXPECT_EQ(ocupante.visible, c.pintada ? 1 : 0);
        EXPECT_EQ(modelo.GetEnganche(), c.pintada ? &dueno : nullptr);
        // A seat's occupant leaves unhooked and shown, whatever the exit.
        EXPECT_TRUE(hab.AnimaOcupante(&ocupante, 1, true));
        EXPECT_EQ(modelo.GetEnganche(), nullptr);
        EXPECT_EQ(ocupante.visible, 1);
        hab.LiberaPlaza(&ocupante, 0);
    }
}

} // namespace
