#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;

namespace dolvero {

class Relatorio;

// A one-band text report: rows of text (each up to 250 characters) printed one
// under the other on A4 pages, in Courier New 10 point, justified and
// vertically centred in a band at least 4 mm high that grows with the wrapped
// text. Top and bottom margins 17 mm (the back office's 10 mm), side margins
// 10 mm. A row that does not
// fit in what is left of a page starts the next one. The simplest user of
// the band-report layer: one detail band with one stretching text.
class RelatorioTexto
{
public:
    static constexpr int LarguraLinha = 250;
    static constexpr double MargemSuperiorMm = 17.0;
    static constexpr double MargemInferiorMm = 17.0;
    static constexpr double MargemLateralMm = 10.0;
    static constexpr double AlturaFaixaMm = 4.0;

    // One printed row: its text and its band, in the device's pixels, and the
    // height of the wrapped text, which is centred in the band.
    struct Faixa
    {
        QString texto;
        QRectF area;
        double alturaTexto = 0;
    };
    using Pagina = std::vector<Faixa>;

    // The top and bottom margins (MargemSuperiorMm and MargemInferiorMm
    // unless set).
    void setMargensVerticais(double mm) { margemSuperior_ = margemInferior_ = mm; }
    double margemSuperior() const { return margemSuperior_; }
    double margemInferior() const { return margemInferior_; }

    // The rows of the report's data set.
    void apaga() { linhas_.clear(); }
    // Appends a row; a longer text is cut to LarguraLinha characters, as the
    // data set's field holds no more.
    void acrescenta(const QString &linha);
    const QStringList &linhas() const { return linhas_; }

    static QFont fonte();

    // The report of the rows on the band-report layer.
    Relatorio relatorio() const;

    // Lays the rows out on pages, in the pixels of the device. An empty
    // report still has one empty page.
    std::vector<Pagina> prepara(QPaintDevice &dispositivo) const;

    // Lays the rows out as prepara does and paints them (the device is set to
    // A4 with no margins of its own). A device that cannot be painted on
    // throws PrintingError.
    void imprime(QPagedPaintDevice &dispositivo) const;

    // Where ImprimeMemo-style callers send a report: by default the system's
    // default printer, without a dialog (PrintingError when there is none or
    // it cannot be opened). Tests replace it; an empty function restores the
    // printer. Returns the previous destination.
    using Destino = std::function<void(const RelatorioTexto &)>;
    static Destino setDestino(Destino destino);
    // Sends the report to the current destination.
    void enviaParaImpressora() const;

    // ImprimeMemo: the lines, each after `margem` blanks, become the rows and
    // go to the destination. A printer that fails shows "Erro na impressão
    // do texto."; other failures reach the caller.
    void imprimeLinhas(const QStringList &linhas, int margem);

private:
    QStringList linhas_;
    double margemSuperior_ = MargemSuperiorMm;
    double margemInferior_ = MargemInferiorMm;
};

} // namespace dolvero
