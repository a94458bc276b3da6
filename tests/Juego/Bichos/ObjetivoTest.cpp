// Targets, notices and the attention counters' saved form.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Aviso.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Estimulo.h"
#include "comun/FicheroMemoria.h"
#include "comun/SectoresPrueba.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The floor polygon defaults to null, which stands for a place off every floor. Cases that ask for
// a sector or for a kept place have to pass one.
PosMundo Pos(float x, float y, float z, PoligonoSuelo* p = nullptr) {
    PosMundo r;
    r.x = x, r.y = y, r.z = z, r.poligono = p;
    return r;
}

// Exact float comparison is sound here because the cases use small whole numbers, which a float
// holds without rounding. The polygon is not compared.
void EsperaPos(const PosMundo& p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

// A reading stream over the bytes written, through a save block.
std::unique_ptr<StreamGrabacionLectura> Lector(const uint8_t* datos, int32_t n) {
    // The bytes are wrapped in a block by SaveBloque, since LoadBloque expects that form and not
    // raw bytes. The file is rewound in between because writing leaves its position after the
    // block. The file dies on return, so the reader works from what it loaded.
    StreamGrabacionEscritura w(16, 16);
    w.Write(datos, n);
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

} // namespace

TEST(Objetivo, SetYCopiasSiguenSusReglas) {
    // The targets here live side by side on purpose: later steps reuse what earlier ones left,
    // such as b standing at x = 10 and o still pointing at b.
    Bicho b("B");
    b.pos[0] = 1, b.pos[1] = 2, b.pos[2] = 3;
    Objetivo o;
    EXPECT_TRUE(o.IsVacio());
    o.SetBicho(&b);
    EXPECT_EQ(o.GetBicho(), &b);
    EsperaPos(o.GetPosicion(), 1, 2, 3);
    b.pos[0] = 10;
    EsperaPos(o.GetPosicion(), 1, 2, 3); // a copy until Update
    o.Update();
    EsperaPos(o.GetPosicion(), 10, 2, 3);

    // A handling point: its own position and its owner's.
    PuntoManejo p;
    // The point has no entity of its own to report, so GetBicho on the target answers with the
    // point's owner. GetPosDueno gives 10, 2, 3 because b was moved to x = 10 above.
    p.dueno = &b, p.pos = Pos(7, 8, 9);
    Objetivo q;
    q.SetPuntoManejo(&p);
    // A kind other than 0 lets the copies below show whether it is carried over or cleared.
    q.tipo = 4;
    EXPECT_EQ(q.GetBicho(), &b);
    EsperaPos(q.GetPosicion(), 7, 8, 9);
    EsperaPos(q.GetPosDueno(), 10, 2, 3);

    Objetivo copia;
    copia.Copy(q);
    EXPECT_TRUE(copia.IsMismo(q));
    EXPECT_EQ(copia.tipo, 4);
    copia.CopyBicho(q); // a handling point is not an entity
    EXPECT_TRUE(copia.IsVacio());
    EXPECT_EQ(copia.tipo, 0);

    // Copying an empty target clears the destination, kind included.
    Objetivo vacio;
    q.Copy(vacio);
    EXPECT_TRUE(q.IsVacio());
    EXPECT_EQ(q.tipo, 0);
    EsperaPos(q.posPunto, 0, 0, 0);

    // Onto itself: the references stay.
    o.tipo = 2;
    // A copy that cleared its destination before reading the source would lose everything here, as
    // both are the same object.
    o.Copy(o);
    EXPECT_EQ(o.GetBicho(), &b);
    EXPECT_EQ(o.tipo, 2);

    Objetivo otroVacio;
    // Two empty targets count as the same, while an empty one and a set one differ whichever side
    // asks.
    EXPECT_TRUE(vacio.IsMismo(otroVacio));
    EXPECT_FALSE(vacio.IsMismo(o));
    EXPECT_FALSE(o.IsMismo(vacio));
    EXPECT_TRUE(o.IsDistinto(vacio));

    RegistroVisto visto;
    // The record has a kind and a place but its reference is still empty, so the first call must
    // leave o alone. Once the reference is set, the place comes from the record (4, 5, 6) and not
    // from where b stands (10, 2, 3).
    visto.tipo = 3, visto.pos = Pos(4, 5, 6);
    o.SetFromOrdenBicho(visto); // no entity: nothing changes
    EXPECT_EQ(o.GetBicho(), &b);
    RefSegura::Set(&visto.ref, &b);
    vacio.SetFromOrdenBicho(visto);
    EXPECT_EQ(vacio.GetBicho(), &b);
    EXPECT_EQ(vacio.tipo, 3);
    EsperaPos(vacio.GetPosicion(), 4, 5, 6);
}

TEST(Objetivo, ElObjetivoDestruidoVaciaLaReferenciaYConservaLasPosiciones) {
    Objetivo o, p;
    {
        Bicho b("B");
        b.pos[0] = 5;
        o.SetBicho(&b);
        // Assignment has to give p a tracked reference of its own. If it only copied the pointer,
        // destroying b would empty o and leave p dangling.
        p = o;
        Aviso a;
        a.AvisoObjetivo(3, o);
        EXPECT_EQ(a.objetivo.GetBicho(), &b);
    } // the notice's references leave with it; the entity goes after
    EXPECT_TRUE(o.IsVacio());
    EXPECT_TRUE(p.IsVacio());
    // The field is read directly to show that only the reference was emptied: x is still the 5
    // copied by SetBicho.
    EsperaPos(o.posicion, 5, 0, 0);
    EXPECT_EQ(o.GetEscenario(), -1);
}

TEST(Objetivo, EscenarioEsElIndiceDelSectorDelPoligono) {
    TablaSectores sectores;
    // Asserted before g_Mundo is replaced, so a failure that ends the test early cannot leave the
    // global pointing at a destroyed local.
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {2, 0, 3}}), 0);
    Mundo mundo;
    mundo.tablaSectores = &sectores;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    Bicho b("B");
    Objetivo o;
    // The polygon passed decides the answer, not the entity: sector 1 is the second entry
    // installed above. The same entity with a null polygon gives -1.
    o.SetBichoPos(&b, Pos(0, 0, 0, sectores.GetSector(1)->GetPoligono(1)));
    EXPECT_EQ(o.GetEscenario(), 1);
    o.SetBichoPos(&b, Pos(0, 0, 0, nullptr));
    EXPECT_EQ(o.GetEscenario(), -1);
    PoligonoSuelo suelto; // of no sector of the table
    o.SetBichoPos(&b, Pos(0, 0, 0, &suelto));
    EXPECT_EQ(o.GetEscenario(), -1);
    g_Mundo = anterior;
}

// A target given only by a place: no reference, the place kept as a handling point's would be, and
// saved and read back as that.
TEST(Objetivo, UnLugarEsUnObjetivoSinReferencias) {
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 3}}), 0);
    Mundo mundo;
    mundo.tablaSectores = &sectores;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // A polygon of sector 0 makes the place valid and is also why GetEscenario must answer 0
    // below.
    PoligonoSuelo* suelo = sectores.GetSector(0)->GetPoligono(1);

    Objetivo o;
    o.SetPosicion(Pos(4, 5, 6, suelo));
    // IsVacio looks at references only, so a bare place still counts as empty. HasAlgo is the
    // question that also takes the place into account.
    EXPECT_TRUE(o.IsVacio());
    EXPECT_TRUE(o.HasPosicion());
    EXPECT_TRUE(o.HasAlgo());
    EXPECT_EQ(o.GetBicho(), nullptr);
    EsperaPos(o.GetPosicion(), 4, 5, 6);
    EXPECT_EQ(o.GetEscenario(), 0);
    o.Update(); // nothing to follow
    EsperaPos(o.GetPosicion(), 4, 5, 6);

    Objetivo otro;
    otro.Copy(o);
    EXPECT_TRUE(otro.HasPosicion());
    EXPECT_TRUE(otro.IsMismo(o));
    // Only z differs, 7 against 6, which is enough for two places not to be the same.
    otro.SetPosicion(Pos(4, 5, 7, suelo));
    EXPECT_FALSE(otro.IsMismo(o));
    EXPECT_FALSE(Objetivo().IsMismo(o));
    EXPECT_FALSE(o.IsMismo(Objetivo()));
    otro.CopyBicho(o); // a place is not an entity
    EXPECT_FALSE(otro.HasAlgo());

    // A place off every floor is none; an entity that went away leaves no place behind.
    otro.SetPosicion(Pos(1, 2, 3));
    EXPECT_FALSE(otro.HasAlgo());
    {
        Bicho b("B");
        // The entity stands on a floor so that the position copied from it has one too. Without
        // it, HasAlgo would be false merely for lack of a floor, and the check would prove
        // nothing.
        b.poligono = suelo;
        otro.SetBicho(&b);
    }
    EXPECT_FALSE(otro.HasAlgo());
    PuntoManejo p;
    Bicho dueno("D");
    dueno.poligono = suelo;
    p.dueno = &dueno, p.pos = Pos(7, 8, 9, suelo);
    otro.SetPuntoManejo(&p);
    // Emptying the reference by hand stands in for the point going away. The target keeps its
    // other fields, yet a left-over point position must not pass for a place.
    RefSegura::Reset(&otro.punto);
    EXPECT_FALSE(otro.HasAlgo());

    // The first argument of SerializaObjetivo picks the direction: 1 writes the target and 0 reads
    // it. Both return 0 on success.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(SerializaObjetivo(1, o, &w), 0);
    auto r = Lector(w.GetDatos(), int32_t(w.GetTamano()));
    Objetivo leido;
    ASSERT_EQ(SerializaObjetivo(0, leido, r.get()), 0) << r->GetError();
    EXPECT_TRUE(leido.HasPosicion());
    EXPECT_TRUE(leido.IsMismo(o));
    o.Clear();
    EXPECT_FALSE(o.HasAlgo());
    g_Mundo = anterior;
}

TEST(Aviso, FormasPartenDeLosValoresPorDefecto) {
    Bicho b("B");
    Aviso a;
    // Fills the notice with other values first, so the checks after AvisoPos show that each form
    // resets what it does not set: parametro back to -1, bicho to null and dato2 to 0.
    a.AvisoBichoDatos(7, &b, 0x4CBEBC20u, 1, 9);
    a.AvisoPos(2, Pos(1, 2, 3));
    EXPECT_EQ(a.tipo, 2);
    EXPECT_EQ(a.parametro, -1);
    EXPECT_EQ(a.bicho, nullptr);
    EXPECT_EQ(a.dato2, 0u);
    EXPECT_TRUE(a.objetivo.IsVacio());
    EsperaPos(a.posicion, 1, 2, 3);

    a.AvisoPosDatos(3, Pos(4, 5, 6), 0x40000000u, 7, 1, 2);
    EXPECT_EQ(a.valor, 0x40000000u);
    EXPECT_EQ(a.dato2, 7u);
    EXPECT_EQ(a.marca, 1);
    EXPECT_EQ(a.parametro, 2);

    // The elements not listed are zero, and the comparison covers the whole array, not just the
    // first three bytes.
    const uint8_t extra[kTamanoDatosExtraAviso] = {1, 2, 3};
    a.AvisoDatosExtra(9, extra);
    EXPECT_EQ(std::memcmp(a.datosExtra, extra, sizeof extra), 0);
    EXPECT_EQ(a.valor, 0u);
    // AvisoEntero stores its number in parametro. AvisoDato3 uses dato3 instead, so parametro must
    // drop from 5 back to -1.
    a.AvisoEntero(1, 5);
    EXPECT_EQ(a.parametro, 5);
    a.AvisoDato3(1, 6);
    EXPECT_EQ(a.dato3, 6);
    EXPECT_EQ(a.parametro, -1);

    // A full copy of the target: both references, three positions and the kind.
    PuntoManejo p;
    p.dueno = &b;
    Objetivo o;
    o.SetPuntoManejoPos(&p, Pos(1, 1, 1));
    o.tipo = 6;
    RegistroAviso r;
    r.tipo = 4, r.objetivo = o, r.numero = 12;
    a.AvisoRegistro(r);
    EXPECT_EQ(a.tipo, 4);
    EXPECT_EQ(a.dato, 12);
    EXPECT_EQ(a.objetivo.GetPuntoManejo(), &p);
    EXPECT_EQ(a.objetivo.tipo, 6);
    // The argument is the notice's own member. Since a form starts from the defaults, the target
    // must survive that reset when source and destination are the same.
    a.AvisoObjetivoDatos(5, a.objetivo, 1, 0, 3); // its own target
    EXPECT_EQ(a.objetivo.GetPuntoManejo(), &p);
    EXPECT_EQ(a.parametro, 3);
}

TEST(ContadoresBicho, FormaGuardadaDevuelveLosContadoresExactos) {
    Bicho dueno("DUENO");
    Mundo mundo;
    // The owner is registered before saving because the load has to give back the same entity, not
    // a copy of it.
    RegistraBichos(mundo, {&dueno});
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    auto* c = CreaObjeto<ContadoresBicho>();
    c->Init();
    c->SetDueno(&dueno);
    // Two increments of A, one decrement of B and one increment of C give 2, -1 and 1, the values
    // expected after loading. B shows that a negative count survives.
    c->IncA(), c->IncA(), c->DecB(), c->IncC(), c->SetFlag();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(SerializaContadoresBicho(1, c, &w), 0);
    std::vector<uint8_t> datos(w.GetDatos(), w.GetDatos() + w.GetTamano());
    // The tag checked next takes bytes 5 to 8, so at least 9 bytes are needed before it can be
    // compared.
    ASSERT_GE(datos.size(), 9u);
    EXPECT_EQ(std::memcmp(&datos[5], "ENCU", 4), 0);
    EXPECT_EQ(std::memcmp(&datos[datos.size() - 4], "ENCU", 4), 0);

    ContadoresBicho* cargado = nullptr;
    auto r = Lector(datos.data(), int32_t(datos.size()));
    ASSERT_EQ(SerializaContadoresBicho(0, cargado, r.get()), 0);
    ASSERT_NE(cargado, nullptr);
    EXPECT_EQ(cargado->valido, 1);
    EXPECT_EQ(cargado->flags, 1u);
    EXPECT_EQ(cargado->dueno, &dueno);
    EXPECT_EQ(cargado->contadorA, 2);
    EXPECT_EQ(cargado->contadorB, -1);
    EXPECT_EQ(cargado->contadorC, 1);

    // A damaged tag fails the load.
    datos[5] = 'X';
    // The bytes were copied to a vector so that one could be altered. The record loaded before is
    // still held in cargado, and the last load below is what releases it.
    auto malo = Lector(datos.data(), int32_t(datos.size()));
    EXPECT_EQ(SerializaContadoresBicho(0, cargado, malo.get()), 1);

    // No record: a zero presence word, and loading it frees the held one.
    ContadoresBicho* ninguno = nullptr;
    StreamGrabacionEscritura w0(8, 8);
    ASSERT_EQ(SerializaContadoresBicho(1, ninguno, &w0), 0);
    auto r0 = Lector(w0.GetDatos(), w0.GetTamano());
    ASSERT_EQ(SerializaContadoresBicho(0, cargado, r0.get()), 0);
    EXPECT_EQ(cargado, nullptr);

    // Only c is destroyed by hand, through the counterpart of CreaObjeto. The loaded record has
    // already been freed by the load without a record.
    DestruyeObjeto(c);
    g_Mundo = anterior;
}
