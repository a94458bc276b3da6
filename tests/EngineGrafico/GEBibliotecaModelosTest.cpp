/*
 * Tests the model library against a temporary data folder: models are written there, requested by
 * name, and the returned pointers, load flags and per-bucket counts show what was cached. A
 * request picks a bucket from the name and gets an entry that is made once and then reused,
 * whether or not its file loaded. Animation states and animation sets come back as separate
 * objects over that shared data. The fixture runs Init first, since without it requests return
 * null.
 */
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GETablaAnimaciones.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A temporary data folder holding the demo figure as DATA\ANIMS\ABI\<nombre>.
class BibliotecaModelos : public ::testing::Test {
protected:
    std::string Ruta(const char* nombre) const { return ft.Dir().Ruta() + "/DATA/ANIMS/ABI/" + nombre; }
    // Returns void because ASSERT_TRUE needs it; a failed write ends this helper but not the test
    // that called it.
    void Escribe(const char* nombre) {
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo("1060"));
        ASSERT_TRUE(EscribeFicheroDatos(Ruta(nombre), b.data(), b.size()));
    }
    // One directory is passed without its final backslash and the other with it, so both forms go
    // through Init.
    void SetUp() override { ASSERT_EQ(bib.Init("DATA\\ANIMS\\GRL", "DATA\\ANIMS\\ABI\\"), 0); }

    // Declared before the library, so the library is destroyed first, while the temporary folder
    // still exists.
    FicherosTemporales ft;
    GEBibliotecaModelos bib;
};

} // namespace

// The bucket is computed from the letters as spelled: "FLECHA.ABI" gives 13 and "flecha.abi" 3,
// yet "AB" and "ab" both give 3. Later tests rely on these numbers.
TEST(GEBibliotecaModelosCubeta, CadaNombreCaeEnSuCubeta) {
    struct Caso {
        const char* nombre;
        int cubeta;
    };
    const Caso casos[] = {
        {"FLECHA.ABI", 13}, {"flecha.abi", 3}, {"AB", 3}, {"ab", 3}, {"A", 5}, {"", 0}, {"ABC", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(GEBibliotecaModelos::Cubeta(c.nombre), c.cubeta);
    }
}

TEST_F(BibliotecaModelos, LosDirectoriosTerminanEnBarra) {
    EXPECT_EQ(bib.GetDirectorioTablas(), "DATA\\ANIMS\\GRL\\");
    EXPECT_EQ(bib.GetDirectorioModelos(), "DATA\\ANIMS\\ABI\\");
    bib.SetDirectorioModelos("X");
    EXPECT_EQ(bib.GetDirectorioModelos(), "X\\");
}

TEST_F(BibliotecaModelos, PedirDosVecesCargaUnaSola) {
    Escribe("FLECHA.ABI");
    GEDatosAnimacion3d* a = bib.GetDatos("FLECHA.ABI", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsCargado());
    // The file is gone: a second request must not read it again.
    ASSERT_EQ(std::remove(Ruta("FLECHA.ABI").c_str()), 0);
    EXPECT_EQ(bib.GetDatos("FLECHA.ABI", 0), a);
    EXPECT_TRUE(a->IsCargado());
    // 13 is the bucket of "FLECHA.ABI" in the table above; a count of 1 shows that the second
    // request added no entry.
    EXPECT_EQ(bib.GetNumModelos(13), 1u);
}

TEST_F(BibliotecaModelos, LaCubetaDependeDeLasMayusculas) {
    Escribe("FLECHA.ABI");
    GEDatosAnimacion3d* a = bib.GetDatos("FLECHA.ABI", 0);
    GEDatosAnimacion3d* b = bib.GetDatos("flecha.abi", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Counted before "AB" is requested, because that name also falls in bucket 3 and would raise
    // the count.
    EXPECT_EQ(bib.GetNumModelos(3), 1u);
    // Two spellings that share a bucket match.
    Escribe("AB");
    GEDatosAnimacion3d* c = bib.GetDatos("AB", 0);
    ASSERT_EQ(GEBibliotecaModelos::Cubeta("ab"), GEBibliotecaModelos::Cubeta("AB"));
    // Names are matched without regard to case, but just within one bucket, so "ab" finds the
    // entry of "AB" while "flecha.abi" got its own.
    EXPECT_EQ(bib.GetDatos("ab", 0), c);
}

TEST_F(BibliotecaModelos, UnFicheroQueFallaQuedaSinCargarYNoSeReintenta) {
    GEDatosAnimacion3d* a = bib.GetDatos("NOHAY.ABI", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsCargado());
    // The file now exists, so an entry that stays unloaded proves the second request did not go
    // back to the disk.
    Escribe("NOHAY.ABI");
    EXPECT_EQ(bib.GetDatos("NOHAY.ABI", 0), a);
    EXPECT_FALSE(a->IsCargado());
    // An animation state still binds to it.
    std::unique_ptr<GEAnimacion3d> anim(bib.GetAnimacion("NOHAY.ABI"));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->modelo, a);
}

TEST_F(BibliotecaModelos, GetAnimacionCompartelosDatos) {
    Escribe("MUNECO.ABI");
    std::unique_ptr<GEAnimacion3d> a(bib.GetAnimacion("MUNECO.ABI"));
    // The caller owns each returned state, hence the unique_ptr, while the model behind it stays
    // with the library.
    std::unique_ptr<GEAnimacion3d> b(bib.GetAnimacion("muneco.ABI"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->modelo, bib.GetDatos("MUNECO.ABI", 0));
    EXPECT_NE(a->malla, nullptr);
}

// The guide arrow the builder writes loads with its "BASE" animation and a mesh to draw.
TEST_F(BibliotecaModelos, LaFlechaGuiaCargaConSuAnimacionBase) {
    std::vector<uint8_t> b = EscribeModelo(ModeloFlecha());
    ASSERT_TRUE(EscribeFicheroDatos(Ruta("FLECHA.ABI"), b.data(), b.size()));
    GEDatosAnimacion3d* a = bib.GetDatos("FLECHA.ABI", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->IsCargado());
    EXPECT_NE(a->GetMalla(), nullptr);
    EXPECT_EQ(a->GetNumAnimaciones(), 1u);
    EXPECT_GE(a->GetAnimaciones()->Find("BASE"), 0);
    std::unique_ptr<GEAnimacion3d> anim(bib.GetAnimacion("FLECHA.ABI"));
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim->malla, nullptr);
}

// The parapet the builder writes loads by the lower-case name the crowd person's cover asks for,
// with the "BASE" animation it is shown in and a mesh to draw.
TEST_F(BibliotecaModelos, ElParapetoCargaPorSuNombreEnMinusculas) {
    // Takes the root of the data folder, unlike Escribe, which builds the full path of one model.
    ASSERT_EQ(EscribeRepresentacionesDemo(ft.Dir().Ruta()), 0);
    GEDatosAnimacion3d* a = bib.GetDatos("parapeto.abi", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->IsCargado());
    EXPECT_NE(a->GetMalla(), nullptr);
    EXPECT_GE(a->GetAnimaciones()->Find("BASE"), 0);
}

TEST_F(BibliotecaModelos, NombresPeligrososSeRechazan) {
    const char* malos[] = {
        "123456789012345678901234567890123456", // 36 characters
        "..\\SECRETO.ABI",
        "SUB\\..\\X.ABI",
        "C:X.ABI",
        "\\DATA\\X.ABI",
        "/etc/passwd",
        "",
        nullptr,
    };
    for (const char* m : malos) {
        SCOPED_TRACE(m ? m : "(null)");
        EXPECT_EQ(bib.GetDatos(m, 0), nullptr);
        EXPECT_EQ(bib.GetAnimacion(m), nullptr);
    }
    // No such file was written, so an accepted name still yields an unloaded entry; null is kept
    // for refused names and a library without Init.
    EXPECT_NE(bib.GetDatos("12345678901234567890123456789012345", 0), nullptr); // 35 fit
    int total = 0;
    // The sum over the buckets is 1, the 35-character name, so the refused names left no entries
    // behind.
    for (int i = 0; i < GEBibliotecaModelos::kNumCubetas; i++) total += int(bib.GetNumModelos(i));
    EXPECT_EQ(total, 1);
}

TEST_F(BibliotecaModelos, SinInitNoHayNadaYLiberaVacia) {
    GEBibliotecaModelos otra;
    EXPECT_EQ(otra.GetDatos("FLECHA.ABI", 0), nullptr);
    Escribe("FLECHA.ABI");
    ASSERT_NE(bib.GetDatos("FLECHA.ABI", 0), nullptr);
    bib.Libera();
    EXPECT_FALSE(bib.IsIniciada());
    EXPECT_EQ(bib.GetNumModelos(13), 0u);
    // The file is still on disk, so the null comes from Libera having undone Init.
    EXPECT_EQ(bib.GetDatos("FLECHA.ABI", 0), nullptr);
}

TEST_F(BibliotecaModelos, ConjuntosDeAnimacionesSeCompartenPorNombre) {
    std::unique_ptr<ConjuntoAnimaciones> a(bib.GetConjuntoAnimaciones("PASOS"));
    std::unique_ptr<ConjuntoAnimaciones> b(bib.GetConjuntoAnimaciones("pasos"));
    std::unique_ptr<ConjuntoAnimaciones> c(bib.GetConjuntoAnimaciones("PASOS"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    // Two requests give two set objects over one table.
    EXPECT_EQ(a->tabla, c->tabla);
    EXPECT_EQ(a->tabla->GetNumero(), GEBibliotecaModelos::kEntradasConjunto);
    EXPECT_EQ(a->canal.tabla, a->tabla);
    // Clears both pointers to the table, the set's own and its channel's; the set object itself
    // remains and is freed by its unique_ptr.
    GEBibliotecaModelos::SueltaConjunto(a.get());
    EXPECT_EQ(a->tabla, nullptr);
    EXPECT_EQ(a->canal.tabla, nullptr);
}
