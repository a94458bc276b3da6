// Boxes and safes: the records they publish, forcing a box open, carrying it, its selectable
// event, a safe's opening and their saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporCaja.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The box and the safe are entities joined to behaviours held by the fixture. CreaCaja and
// CreaFuerte attach them and set compor, so that NotifyEvento on the entity reaches the behaviour;
// the effects are read back from the entity's flags, lists and datosTipo.
class CajasMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&caja, &fuerte, &comando});
    }
    void TearDown() override {
        // Some tests detach the behaviour themselves, so only one that is still attached is
        // detached here, before the entities leave the world.
        if (c.GetBicho()) c.QuitaBicho();
        if (f.GetBicho()) f.QuitaBicho();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void CreaCaja(const char* texto) {
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&caja), 0);
        caja.compor = &c;
    }
    void CreaFuerte() {
        ASSERT_EQ(f.Init(Nodo("[ ]")), 0);
        ASSERT_EQ(f.SetBicho(&fuerte), 0);
        fuerte.compor = &f;
    }
    bool EnLista(const Bicho& b, uint32_t lista) {
        // List changes are queued, so they are applied before the bits are read. A call to this
        // check therefore also changes the world.
        mundo.AplicaColas();
        return (b.listasMundo & lista) != 0;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho caja{"CAJA_1"}, fuerte{"CAJAFUERTE_1"}, comando{"COMANDO"};
    ComporCaja c;
    ComporCajaFuerte f;
};

} // namespace

TEST_F(CajasMundo, LaCajaPublicaSuRegistroYSeAbreAlForzarla) {
    const struct {
        const char* texto;
        uint8_t cerrada;
    } casos[] = {{"[ ]", 1}, {"[ .CERRADA 1 ]", 1}, {"[ .CERRADA 0 ]", 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        // The forced opening of one round sets kConContenido, which would otherwise hide a wrong
        // start in the next.
        caja.flagsA = caja.flagsB = caja.flagsC = 0;
        CreaCaja(k.texto);
        ASSERT_EQ(caja.tipo, ComporCaja::kTipo);
        const auto* d = dynamic_cast<const DatosCaja*>(caja.datosTipo);
        // datosTipo points at the record inside the behaviour, not at a copy, so d shows later
        // changes without being fetched again.
        ASSERT_EQ(d, &c.datosCaja);
        EXPECT_EQ(d->cerrada, k.cerrada);
        EXPECT_EQ(caja.flagsB & ComporCaja::kCaja, ComporCaja::kCaja);
        EXPECT_EQ(caja.flagsC & ComporCaja::kCategoria, ComporCaja::kCategoria);
        EXPECT_EQ((caja.flagsA & ComporCaja::kConContenido) != 0, k.cerrada == 0);
        // Forced open: searchable from then on.
        caja.NotifyEvento(MSG_CAJA_ABIERTA, reinterpret_cast<intptr_t>(&comando));
        EXPECT_EQ(d->cerrada, 0);
        EXPECT_NE(caja.flagsA & ComporCaja::kConContenido, 0u);
        c.QuitaBicho();
        EXPECT_EQ(caja.tipo, 0u);
        // Detaching has to clear this pointer, or the entity could keep the address of a record
        // whose behaviour is gone.
        EXPECT_EQ(caja.datosTipo, nullptr);
        EXPECT_EQ(caja.flagsB & ComporCaja::kCaja, 0u);
        EXPECT_EQ(caja.flagsC & ComporCaja::kCategoria, 0u);
    }
}

TEST_F(CajasMundo, LaCajaSeLlevaUnaVezYSeDejaSoloLlevada) {
    CreaCaja("[ ]");
    Bicho otro{"OTRO"};
    // Put down while nobody carries it: nothing.
    caja.NotifyEvento(MSG_CARGA_DEJADA, 0);
    EXPECT_EQ(c.portador, nullptr);
    // The carrier is kept twice, as portador in the behaviour and as remolcador on the box, and
    // both must change together.
    caja.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(c.portador, &comando);
    EXPECT_EQ(caja.remolcador, &comando);
    // A second carrier is ignored while the first holds it.
    caja.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(c.portador, &comando);
    EXPECT_EQ(caja.remolcador, &comando);
    caja.NotifyEvento(MSG_CARGA_DEJADA, 0);
    EXPECT_EQ(c.portador, nullptr);
    EXPECT_EQ(caja.remolcador, nullptr);
    caja.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(c.portador, &otro);
}

TEST_F(CajasMundo, LaCajaEsSeleccionableCuandoLlegaSuEvento) {
    mundo.AddBichoAListas(&caja, LISTA_SELE);
    CreaCaja("[ .EVENTO_SELECCIONABLE CAJA ]");
    EXPECT_EQ(c.datosCaja.eventoSeleccionable, uint32_t(IdCuatroLetras("CAJA")));
    // PostInit takes a box that has an event out of the selectable list. The mission event with
    // the same four letters brings it back; any other is ignored.
    c.PostInit();
    EXPECT_FALSE(EnLista(caja, LISTA_SELE));
    caja.NotifyEvento(MSG_EVENTO_MISION, IdCuatroLetras("OTRO"));
    EXPECT_FALSE(EnLista(caja, LISTA_SELE));
    caja.NotifyEvento(MSG_EVENTO_MISION, IdCuatroLetras("CAJA"));
    EXPECT_TRUE(EnLista(caja, LISTA_SELE));
    // Without an event the box stays where its description put it.
    c.QuitaBicho();
    CreaCaja("[ ]");
    // With no event stored, PostInit leaves the lists alone, so the box keeps the place it got
    // back above.
    c.PostInit();
    EXPECT_TRUE(EnLista(caja, LISTA_SELE));
    caja.NotifyEvento(MSG_EVENTO_MISION, 0);
    EXPECT_TRUE(EnLista(caja, LISTA_SELE));
}

TEST_F(CajasMundo, LaCajaFuerteSeAbreUnaSolaVezEnLaSiguienteActualizacion) {
    CreaFuerte();
    ASSERT_EQ(fuerte.tipo, ComporCajaFuerte::kTipo);
    const auto* d = dynamic_cast<const DatosCajaFuerte*>(fuerte.datosTipo);
    ASSERT_EQ(d, &f.datosCajaFuerte);
    EXPECT_EQ(d->abierta, 0);
    EXPECT_NE(fuerte.flagsB & ComporCajaFuerte::kCerrada, 0u);
    EXPECT_FALSE(EnLista(fuerte, LISTA_EJEC));
    // An update while closed does nothing.
    f.Update();
    EXPECT_EQ(d->abierta, 0);
    // The record and the flags show the safe open at once; abriendo and the per-tick list only
    // serve the one Update that follows.
    fuerte.NotifyEvento(MSG_USADO, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(d->abierta, 1);
    EXPECT_EQ(f.abriendo, 1);
    EXPECT_EQ(fuerte.flagsB & ComporCajaFuerte::kCerrada, 0u);
    EXPECT_NE(fuerte.flagsA & ComporCajaFuerte::kConContenido, 0u);
    // The per-tick list gives it the update that swings the door, then it leaves.
    EXPECT_TRUE(EnLista(fuerte, LISTA_EJEC));
    f.Update();
    EXPECT_EQ(f.abriendo, 0);
    EXPECT_FALSE(EnLista(fuerte, LISTA_EJEC));
    // A second 46 on an open safe does nothing.
    fuerte.NotifyEvento(MSG_USADO, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(f.abriendo, 0);
    EXPECT_FALSE(EnLista(fuerte, LISTA_EJEC));
    f.QuitaBicho();
    EXPECT_EQ(fuerte.tipo, 0u);
    EXPECT_EQ(fuerte.datosTipo, nullptr);
}

TEST_F(CajasMundo, BloquesGuardadosConservanEstadoYRegistro) {
    CreaCaja("[ .CERRADA 0 .EVENTO_SELECCIONABLE ABRE ]");
    caja.NotifyEvento(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&comando));
    CreaFuerte();
    // No Update follows, so the safe is saved halfway, with both abierta and abriendo at 1.
    fuerte.NotifyEvento(MSG_USADO, 0);
    const auto bytesCaja = GrabaBloque(c);
    const auto bytesFuerte = GrabaBloque(f);
    {
        // The owners are wiped so that what the checks below find can only have come from loading.
        caja.datosTipo = fuerte.datosTipo = nullptr;
        caja.tipo = fuerte.tipo = 0;
        ComporCaja c2;
        ComporCajaFuerte f2;
        auto r = Lector(bytesCaja);
        ASSERT_EQ(c2.Serializa(0, r.get()), 0);
        EXPECT_EQ(c2.portador, &comando);
        EXPECT_EQ(c2.datosCaja.cerrada, 0);
        EXPECT_EQ(c2.datosCaja.eventoSeleccionable, uint32_t(IdCuatroLetras("ABRE")));
        EXPECT_EQ(caja.tipo, ComporCaja::kTipo);
        EXPECT_EQ(caja.datosTipo, &c2.datosCaja);
        EXPECT_EQ(GrabaBloque(c2), bytesCaja);
        auto r2 = Lector(bytesFuerte);
        ASSERT_EQ(f2.Serializa(0, r2.get()), 0);
        EXPECT_EQ(f2.datosCajaFuerte.abierta, 1);
        EXPECT_EQ(f2.abriendo, 1);
        EXPECT_EQ(fuerte.tipo, ComporCajaFuerte::kTipo);
        EXPECT_EQ(fuerte.datosTipo, &f2.datosCajaFuerte);
        EXPECT_EQ(GrabaBloque(f2), bytesFuerte);
        // c2 and f2 die with this block, so the owners go back to the records of c and f.
        caja.datosTipo = &c.datosCaja;
        fuerte.datosTipo = &f.datosCajaFuerte;
    }
    // A carrier that is no longer in the world loads as none; a cut block fails.
    QuitaBicho(mundo, &comando);
    ComporCaja c3;
    auto r = Lector(bytesCaja);
    // The block was saved with a carrier. Not finding it is no error: the load returns 0 and
    // portador is null.
    ASSERT_EQ(c3.Serializa(0, r.get()), 0);
    EXPECT_EQ(c3.portador, nullptr);
    caja.datosTipo = &c.datosCaja;
    ComporCaja c4;
    // One missing byte is enough to make the load fail and leave the box inactive.
    auto corto = Lector(std::vector<uint8_t>(bytesCaja.begin(), bytesCaja.end() - 1));
    EXPECT_EQ(c4.Serializa(0, corto.get()), 1);
    EXPECT_FALSE(c4.IsActivo());
}
