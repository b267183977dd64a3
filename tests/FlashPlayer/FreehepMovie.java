// Writes a movie with FreeHEP's SWF driver (Debian's libfreehep-graphicsio-swf-java),
// an SWF writer independent of ours: a red rectangle at (10, 20) 50 x 30, a
// blue disc in the box (60, 10) 30 x 30 and a green line 3 wide along y = 70
// on a 100 x 80 stage. Run as a single source file: java -cp JARS FreehepMovie.java OUT
import java.awt.*;
import java.awt.geom.*;
import java.io.*;
import org.freehep.graphicsio.swf.SWFGraphics2D;

public class FreehepMovie {
    public static void main(String[] args) throws Exception {
        SWFGraphics2D g = new SWFGraphics2D(new FileOutputStream(args[0]), new Dimension(100, 80));
        g.startExport();
        g.setColor(Color.RED);
        g.fill(new Rectangle2D.Double(10, 20, 50, 30));
        g.setColor(Color.BLUE);
        g.fill(new Ellipse2D.Double(60, 10, 30, 30));
        g.setColor(new Color(0, 160, 0));
        g.setStroke(new BasicStroke(3));
        g.draw(new Line2D.Double(5, 70, 95, 70));
        g.endExport();
    }
}
