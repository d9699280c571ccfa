// The delivery list of one courier for the README: three deliveries of a
// test shop, written as a PDF, then drawn as a PNG by pdftoppm
// (poppler-utils).
//
//     build/tests/backoffice/entregas/render_lista_entregas docs

#include "backoffice/entregas/RelatorioEntregas.h"
#include "common/processo/Clock.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    // A fixed moment, the same day as the deliveries, keeps the picture from changing with the day
    // it is made.
    Clock::Fixed relogio(QDateTime(QDate(2026, 3, 20), QTime(16, 45)));
    test::ShopDatabase db;
    struct Entrega
    {
        const char *nome, *endereco, *bairro, *telefone, *valor, *trocoPara;
    };
    // The third customer pays with less than the value, so the list also shows a negative change:
    // 20,00 - 22,30 = -2,30.
    const Entrega entregas[] = {
        {"MARIA APARECIDA DA SILVA", "RUA DAS PAINEIRAS, 120", "CENTRO", "(19) 3251-4470", "37.50", "50.00"},
        {"JOSÉ CARLOS PEREIRA", "AV. BRASIL, 1450 AP 32", "JARDIM GUANABARA", "(19) 3242-1188", "84.90", "100.00"},
        {"ANA LÚCIA MOREIRA", "RUA SETE DE SETEMBRO, 18", "VILA NOVA", "(19) 3871-0925", "22.30", "20.00"},
    };
    int sequencial = 0;
    // The amounts are bound as text and cast by the database, so 84.90 arrives as an exact
    // decimal. The mark 'Y' is what the query below selects by.
    for (const Entrega &e : entregas)
        db.execute(QStringLiteral("INSERT INTO ENTREGAS (SEQUENCIAL, DATA, NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE,"
                                  " VALOR, TROCOPARA, MARCARPARAENTREGA) VALUES (?, '2026-03-20', ?, ?, ?, 'CAMPINAS',"
                                  " ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), 'Y')"),
                   {std::int64_t(++sequencial), QString::fromUtf8(e.nome), QString::fromUtf8(e.endereco),
                    QString::fromUtf8(e.bairro), QString::fromUtf8(e.telefone), QString::fromLatin1(e.valor),
                    QString::fromLatin1(e.trocoPara)});
    const auto linhas = db.query(QStringLiteral("SELECT NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, VALOR, TROCOPARA"
                                                " FROM ENTREGAS WHERE MARCARPARAENTREGA = 'Y' ORDER BY NOME"));
    // The folder is deleted with this object when main returns, so the PDF is only a step on the
    // way to the PNG.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("lista-entregas.pdf"));
    retaguarda::relatorioListaEntregas(linhas, QStringLiteral("JOÃO BATISTA")).salvaPdf(pdf);
    // Waits for pdftoppm to end. With -singlefile the tool adds just ".png" to the name given,
    // without a page number, hence the name without an extension.
    const int resultado = QProcess::execute(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                     QStringLiteral("-singlefile"), pdf, retrato.arquivo(QStringLiteral("lista-entregas"))});
    // QProcess::execute gives a negative result when the program cannot be started or crashes, so
    // a missing pdftoppm also ends here.
    if (resultado != 0) {
        std::fprintf(stderr, "pdftoppm failed (%d)\n", resultado);
        return 1;
    }
    return 0;
}
